<?php
// Many hosts publishing at once: each of ADDRESSES loopback addresses
// (127.1.1.1, 127.1.2.1, ...) publishes its game and refreshes it REFRESHES
// times, with CONCURRENCY requests in flight. Prints the request rate, then
// checks that the games list is well formed and lists every host once.
//
//   php load.php PORT [ADDRESSES [REFRESHES [CONCURRENCY]]]
//   php load.php --downloads PORT SECONDS CLIENTS
//
// The second form downloads the games list over and over on CLIENTS kept-alive
// connections for SECONDS and prints the rate.
//
// Only loopback is ever contacted; every request gives up after 10 seconds.
declare(strict_types=1);

if (($argv[1] ?? '') === '--downloads') {
    exit(downloads((int)($argv[2] ?? 0), min(max((float)($argv[3] ?? 5), 1), 60), min(max((int)($argv[4] ?? 16), 1), 256)));
}

// Every client sends its next GET as soon as the last reply is whole.
function downloads(int $port, float $seconds, int $clients): int
{
    $request = "GET /zoluforum/zolu/zoludata.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    $connections = [];
    for ($i = 0; $i < $clients; ++$i) {
        $socket = @stream_socket_client("tcp://127.0.0.1:$port", $errno, $error, 10);
        if ($socket === false) {
            fwrite(STDERR, "cannot connect: $error\n");
            return 1;
        }
        stream_set_blocking($socket, false);
        fwrite($socket, $request);
        $connections[(int)$socket] = ['socket' => $socket, 'buffer' => '', 'need' => -1];
    }
    $done = $failed = $bytes = $reopened = 0;
    $start = microtime(true);
    $end = $start + $seconds;
    while ($connections && microtime(true) < $end) {
        $read = array_column($connections, 'socket');
        $write = $except = null;
        if (stream_select($read, $write, $except, 0, 200000) === false) {
            break;
        }
        foreach ($read as $socket) {
            $c = &$connections[(int)$socket];
            $chunk = fread($socket, 1 << 20);
            if ($chunk === '' && feof($socket)) {
                // nginx closes a kept-alive connection after so many requests;
                // between replies that is no failure: open the next one.
                $between = $c['buffer'] === '';
                $between ? ++$reopened : ++$failed;
                fclose($socket);
                unset($connections[(int)$socket], $c);
                $next = $between ? @stream_socket_client("tcp://127.0.0.1:$port", $errno, $error, 10) : false;
                if ($next !== false) {
                    stream_set_blocking($next, false);
                    fwrite($next, $request);
                    $connections[(int)$next] = ['socket' => $next, 'buffer' => '', 'need' => -1];
                }
                continue;
            }
            $c['buffer'] .= $chunk;
            while (true) {
                if ($c['need'] < 0) {
                    $head = strpos($c['buffer'], "\r\n\r\n");
                    if ($head === false) {
                        break;
                    }
                    if (!str_starts_with($c['buffer'], 'HTTP/1.1 200')
                        || !preg_match('/\r\nContent-Length: (\d+)/i', substr($c['buffer'], 0, $head), $m)) {
                        ++$failed;
                    }
                    $c['need'] = $head + 4 + (int)($m[1] ?? 0);
                }
                if (strlen($c['buffer']) < $c['need']) {
                    break;
                }
                $bytes += $c['need'];
                $c['buffer'] = substr($c['buffer'], $c['need']);
                $c['need'] = -1;
                ++$done;
                fwrite($socket, $request);
            }
            unset($c);
        }
    }
    $elapsed = microtime(true) - $start;
    printf("%d list downloads on %d connections in %.1f s: %.0f downloads/s, %.1f MB/s, %d failed (%d connections reopened)\n",
        $done, $clients, $elapsed, $done / $elapsed, $bytes / $elapsed / 1e6, $failed, $reopened);
    return $failed === 0 && $done > 0 ? 0 : 1;
}

$port = (int)($argv[1] ?? 0);
$addresses = min(max((int)($argv[2] ?? 500), 1), 60000);
$refreshes = min(max((int)($argv[3] ?? 5), 1), 100);
$concurrency = min(max((int)($argv[4] ?? 16), 1), 256);
if ($port < 1 || $port > 65535) {
    fwrite(STDERR, "usage: php load.php PORT [ADDRESSES [REFRESHES [CONCURRENCY]]]\n");
    exit(2);
}

// The game's encoding of a value with a code of digits.
function encode(string $value, string $code): string
{
    $out = '';
    for ($i = 0; $i < strlen($value); ++$i) {
        $v = (string)(ord($value[$i]) * (int)$code[$i % strlen($code)] + 13);
        $out .= (2 * strlen($v)) . $v;
    }
    return $out;
}

function address_of(int $n): string
{
    return '127.' . (1 + intdiv($n, 250)) . '.' . ($n % 250 + 1) . '.1';
}

function write_target(int $host, int $round): string
{
    $code = '';
    for ($i = 0; $i < 5; ++$i) {
        $code .= (string)random_int(2, 7);
    }
    $names = '';
    for ($p = 0; $p <= $round % 8; ++$p) {
        $names .= "Player$p\xBF";
    }
    $values = [
        'port' => (string)(20000 + $host % 1000), 'gamename' => "Game $host", 'gamever' => '1.09a',
        'players' => (string)($round % 8 + 1), 'maxplayers' => '8', 'plist' => $names, 'special' => '',
    ];
    $query = [];
    foreach ($values as $key => $value) {
        $query[] = $key . '=' . encode($value, $code);
    }
    $query[] = 'bots=' . $code;
    $query[] = 'id=' . random_int(10000000, 99999999);
    return '/zoluforum/zolu/write.php?' . implode('&', $query);
}

// One request from a given source address; returns the socket or null.
function start_request(int $port, string $from, string $target)
{
    $context = stream_context_create(['socket' => ['bindto' => "$from:0"]]);
    $socket = @stream_socket_client("tcp://127.0.0.1:$port", $errno, $error, 10,
        STREAM_CLIENT_CONNECT, $context);
    if ($socket === false) {
        return null;
    }
    fwrite($socket, "GET $target HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    stream_set_blocking($socket, false);
    return $socket;
}

// Every host's rounds in order: refresh r of host h only after its round r-1.
$queue = [];
for ($round = 0; $round < $refreshes; ++$round) {
    for ($host = 0; $host < $addresses; ++$host) {
        $queue[] = [$host, $round];
    }
}
$total = count($queue);
$inFlight = [];
$ok = 0;
$failed = 0;
$start = microtime(true);
$deadline = $start + 600;
while (($queue || $inFlight) && microtime(true) < $deadline) {
    while ($queue && count($inFlight) < $concurrency) {
        [$host, $round] = array_shift($queue);
        $socket = start_request($port, address_of($host), write_target($host, $round));
        if ($socket === null) {
            ++$failed;
            continue;
        }
        $inFlight[(int)$socket] = ['socket' => $socket, 'reply' => '', 'since' => microtime(true)];
    }
    $read = array_column($inFlight, 'socket');
    $write = $except = null;
    if ($read && stream_select($read, $write, $except, 0, 200000) === false) {
        break;
    }
    foreach ($read as $socket) {
        $id = (int)$socket;
        $chunk = fread($socket, 8192);
        if ($chunk !== false && $chunk !== '') {
            $inFlight[$id]['reply'] .= $chunk;
        }
        if (feof($socket)) {
            str_starts_with($inFlight[$id]['reply'], 'HTTP/1.1 200') ? ++$ok : ++$failed;
            fclose($socket);
            unset($inFlight[$id]);
        }
    }
    foreach ($inFlight as $id => $request) {
        if (microtime(true) - $request['since'] > 10) {
            fclose($request['socket']);
            unset($inFlight[$id]);
            ++$failed;
        }
    }
}
$seconds = microtime(true) - $start;
$failed += count($queue) + count($inFlight);
printf("%d publish requests from %d addresses (%d each), %d at a time: %.1f s, %.0f requests/s, %d failed\n",
    $total, $addresses, $refreshes, $concurrency, $seconds, $ok / max($seconds, 0.001), $failed);

// The list as the game would get it; a registry behind PHP-FPM rewrites it
// within about a second of the last publish.
$hosts = [];
for ($host = 0; $host < $addresses; ++$host) {
    $hosts[address_of($host)] = true;
}
$until = microtime(true) + 10;
do {
    $list = @file_get_contents("http://127.0.0.1:$port/zoluforum/zolu/zoludata.txt");
    $problems = [];
    $records = [];
    if ($list === false || !str_starts_with($list, 'ZOLU')) {
        $problems[] = 'no games list';
    } else {
        $records = explode("\xAE", substr($list, 4));
        if (array_pop($records) !== '') {
            $problems[] = 'the list does not end with a whole record';
        }
        $seen = [];
        foreach ($records as $record) {
            $fields = explode("\xA9", $record);
            if (count($fields) !== 8 || !filter_var($fields[0], FILTER_VALIDATE_IP, FILTER_FLAG_IPV4)
                || !ctype_digit($fields[1]) || !str_ends_with($fields[6], "\xBF")) {
                $problems[] = 'malformed record: ' . substr($record, 0, 80);
                break;
            }
            $seen[$fields[0]] = ($seen[$fields[0]] ?? 0) + 1;
        }
        $ours = count(array_intersect_key($seen, $hosts));
        if ($ours !== $addresses || max($seen ?: [0]) !== 1) {
            $problems[] = sprintf('%d of %d hosts listed, %d games in all', $ours, $addresses, count($records));
        }
    }
} while ($problems && microtime(true) < $until && usleep(200000) === null);
if ($problems) {
    echo 'list NOT well formed: ', implode('; ', $problems), "\n";
    exit(1);
}
printf("list well formed: %d games, each host once, %d bytes\n",
    count($records), strlen($list));
exit($failed === 0 ? 0 : 1);
