<?php
// The ZOLU games registry: one listed game per hosting address, kept in a
// database reached through PDO, and published as the static file
// "zoludata.txt" that the game downloads.
//
// Settings (environment, or FastCGI parameters under PHP-FPM):
//   ZOLU_REGISTRY_DSN          PDO data source; default SQLite in ../data/
//   ZOLU_REGISTRY_DB_USER      database user (not needed for SQLite)
//   ZOLU_REGISTRY_DB_PASSWORD  database password (not needed for SQLite)
//   ZOLU_REGISTRY_LIST         path of the zoludata.txt to rewrite
//   ZOLU_REGISTRY_TTL          seconds a game stays listed without a refresh (900;
//                              the game refreshes every 300)

declare(strict_types=1);

const ZOLU_FIELD_END = "\xA9";  // ends a field
const ZOLU_RECORD_END = "\xAE"; // ends a game
const ZOLU_NAME_END = "\xBF";   // ends a player name

const ZOLU_MAX_NAMES = 8;
const ZOLU_MAX_TEXT = 64;       // bytes of a game or player name
const ZOLU_MAX_VERSION = 32;
const ZOLU_MAX_ENCODED = 8192;  // digits of one encoded value
// The game reads at most 1 MiB of reply, head included, and refuses a larger
// list altogether; the list keeps clear of that with room for any reply head.
const ZOLU_CLIENT_REPLY_CAP = 1048576;
const ZOLU_LIST_MAX_BYTES = ZOLU_CLIENT_REPLY_CAP - 8192;

final class ZoluBadRequest extends RuntimeException
{
}

function zolu_setting(string $name, string $default): string
{
    $value = getenv($name);
    if ($value === false || $value === '') {
        $value = isset($_SERVER[$name]) && is_string($_SERVER[$name]) ? $_SERVER[$name] : '';
    }
    return $value === '' ? $default : $value;
}

function zolu_root(): string
{
    return dirname(__DIR__);
}

function zolu_list_path(): string
{
    return zolu_setting('ZOLU_REGISTRY_LIST', zolu_root() . '/www/zoluforum/zolu/zoludata.txt');
}

function zolu_ttl(): float
{
    $ttl = zolu_setting('ZOLU_REGISTRY_TTL', '900');
    if (!is_numeric($ttl) || (float)$ttl < 0) {
        throw new RuntimeException('ZOLU_REGISTRY_TTL must be a number of seconds');
    }
    return (float)$ttl;
}

function zolu_connect(): PDO
{
    $dsn = zolu_setting('ZOLU_REGISTRY_DSN', 'sqlite:' . zolu_root() . '/data/registry.sqlite');
    if (str_starts_with($dsn, 'sqlite:')) {
        $folder = dirname(substr($dsn, strlen('sqlite:')));
        if (!is_dir($folder) && !mkdir($folder, 0770, true) && !is_dir($folder)) {
            throw new RuntimeException("cannot create $folder");
        }
    }
    $user = zolu_setting('ZOLU_REGISTRY_DB_USER', '');
    $password = zolu_setting('ZOLU_REGISTRY_DB_PASSWORD', '');
    $pdo = new PDO($dsn, $user === '' ? null : $user, $password === '' ? null : $password, [
        PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
        PDO::ATTR_EMULATE_PREPARES => false,
        // A database server spends longer starting a session than the whole
        // change takes: each PHP worker keeps its own (PDO rolls back whatever
        // a failed request left open). A SQLite file is opened in no time.
        PDO::ATTR_PERSISTENT => !str_starts_with($dsn, 'sqlite:'),
    ]);
    if ($pdo->getAttribute(PDO::ATTR_DRIVER_NAME) === 'sqlite') {
        $pdo->exec('PRAGMA busy_timeout = 5000');
    }
    // Texts are Windows-1255 bytes; hex keeps them intact in any database.
    $pdo->exec('CREATE TABLE IF NOT EXISTS zolu_games (
        address VARCHAR(15) PRIMARY KEY,
        port INTEGER NOT NULL,
        name_hex TEXT NOT NULL,
        version_hex TEXT NOT NULL,
        players INTEGER NOT NULL,
        max_players INTEGER NOT NULL,
        names_hex TEXT NOT NULL,
        flags VARCHAR(2) NOT NULL,
        created DOUBLE PRECISION NOT NULL,
        updated DOUBLE PRECISION NOT NULL)');
    return $pdo;
}

// Reverses the client's encoding: per byte one digit n, then n/2 digits of
// v = byte * d + 13, d being the next digit of the code. Anything that does not
// decode to whole bytes is refused.
function zolu_decode(string $encoded, string $code): string
{
    if (strlen($encoded) > ZOLU_MAX_ENCODED || ($encoded !== '' && !ctype_digit($encoded))) {
        throw new ZoluBadRequest('value is not an encoded number');
    }
    $out = '';
    $length = strlen($encoded);
    for ($at = 0, $k = 0; $at < $length; ++$k) {
        $n = (int)$encoded[$at++];
        if ($n !== 4 && $n !== 6 && $n !== 8) {
            throw new ZoluBadRequest('bad length digit');
        }
        $digits = substr($encoded, $at, intdiv($n, 2));
        $at += intdiv($n, 2);
        if (strlen($digits) !== intdiv($n, 2) || $digits[0] === '0') {
            throw new ZoluBadRequest('truncated value');
        }
        $d = (int)$code[$k % strlen($code)];
        $v = (int)$digits - 13;
        if ($v < 0 || $v % $d !== 0 || intdiv($v, $d) > 255) {
            throw new ZoluBadRequest('value does not match its code');
        }
        $out .= chr(intdiv($v, $d));
    }
    return $out;
}

// No control characters and none of the list's separators.
function zolu_plain(string $text, int $maxLength, string $what): string
{
    if (strlen($text) > $maxLength) {
        throw new ZoluBadRequest("$what is too long");
    }
    if (preg_match('/[\x00-\x1F\x7F\xA9\xAE\xBF]/', $text)) {
        throw new ZoluBadRequest("$what holds a separator or control character");
    }
    return $text;
}

function zolu_number(string $text, int $low, int $high, string $what): int
{
    if ($text === '' || strlen($text) > 5 || !ctype_digit($text) || (int)$text < $low || (int)$text > $high) {
        throw new ZoluBadRequest("$what must be a number from $low to $high");
    }
    return (int)$text;
}

// The game described by a publish request's query, or ZoluBadRequest.
function zolu_game_from_query(array $query): array
{
    foreach (['port', 'gamename', 'gamever', 'bots', 'players', 'maxplayers', 'plist', 'special'] as $key) {
        if (!isset($query[$key]) || !is_string($query[$key])) {
            throw new ZoluBadRequest("missing $key");
        }
    }
    $code = $query['bots'];
    if (!preg_match('/^[1-9]{1,16}$/', $code)) {
        throw new ZoluBadRequest('bad code');
    }
    $value = fn (string $key): string => zolu_decode($query[$key], $code);

    $plist = $value('plist');
    if ($plist !== '' && !str_ends_with($plist, ZOLU_NAME_END)) {
        throw new ZoluBadRequest('player list must end with a name end');
    }
    $names = $plist === '' ? [] : explode(ZOLU_NAME_END, substr($plist, 0, -1));
    if (count($names) > ZOLU_MAX_NAMES) {
        throw new ZoluBadRequest('more than eight players');
    }
    foreach ($names as $name) {
        zolu_plain($name, ZOLU_MAX_TEXT, 'player name');
    }
    $flags = $value('special');
    if (!in_array($flags, ['', 'a', 'b', 'ab'], true)) {
        throw new ZoluBadRequest('bad flags');
    }
    return [
        'port' => zolu_number($value('port'), 1, 65535, 'port'),
        'name' => zolu_plain($value('gamename'), ZOLU_MAX_TEXT, 'game name'),
        'version' => zolu_plain($value('gamever'), ZOLU_MAX_VERSION, 'version'),
        'players' => zolu_number($value('players'), 0, 8, 'players'),
        'max_players' => zolu_number($value('maxplayers'), 2, 8, 'most players'),
        'names' => $names,
        'flags' => $flags,
    ];
}

// The hosting machine is whoever sent the request; the list carries IPv4 only.
function zolu_client_address(array $server): string
{
    $address = isset($server['REMOTE_ADDR']) && is_string($server['REMOTE_ADDR']) ? $server['REMOTE_ADDR'] : '';
    if (str_starts_with(strtolower($address), '::ffff:')) {
        $address = substr($address, 7);
    }
    if (filter_var($address, FILTER_VALIDATE_IP, FILTER_FLAG_IPV4) === false) {
        throw new ZoluBadRequest('only IPv4 hosts can be listed');
    }
    return $address;
}

function zolu_publish(PDO $pdo, string $address, array $game, float $now): void
{
    $names = '';
    foreach ($game['names'] as $name) {
        $names .= $name . ZOLU_NAME_END;
    }
    $statement = $pdo->prepare('INSERT INTO zolu_games
            (address, port, name_hex, version_hex, players, max_players, names_hex, flags, created, updated)
        VALUES (:address, :port, :name, :version, :players, :max_players, :names, :flags, :now, :now2)
        ON CONFLICT (address) DO UPDATE SET
            port = excluded.port, name_hex = excluded.name_hex, version_hex = excluded.version_hex,
            players = excluded.players, max_players = excluded.max_players, names_hex = excluded.names_hex,
            flags = excluded.flags, updated = excluded.updated');
    $statement->execute([
        ':address' => $address,
        ':port' => $game['port'],
        ':name' => bin2hex($game['name']),
        ':version' => bin2hex($game['version']),
        ':players' => $game['players'],
        ':max_players' => $game['max_players'],
        ':names' => bin2hex($names),
        ':flags' => $game['flags'],
        ':now' => $now,
        ':now2' => $now,
    ]);
}

function zolu_withdraw(PDO $pdo, string $address): void
{
    $pdo->prepare('DELETE FROM zolu_games WHERE address = :address')->execute([':address' => $address]);
}

function zolu_expire(PDO $pdo, float $now): int
{
    $statement = $pdo->prepare('DELETE FROM zolu_games WHERE updated < :oldest');
    $statement->execute([':oldest' => $now - zolu_ttl()]);
    return $statement->rowCount();
}

// The list in the order games were first published. When it would grow past
// what the game reads, the games refreshed longest ago are left out (they stay
// stored, and come back with their next refresh or when room is made).
function zolu_list_text(PDO $pdo, int $maxBytes = ZOLU_LIST_MAX_BYTES): string
{
    $rows = $pdo->query('SELECT address, port, name_hex, version_hex, players, max_players, names_hex, flags,
            created FROM zolu_games ORDER BY updated DESC, address');
    $kept = [];
    $size = strlen('ZOLU');
    foreach ($rows as $row) {
        $record = implode(ZOLU_FIELD_END, [
            $row['address'], (string)$row['port'], hex2bin($row['name_hex']), hex2bin($row['version_hex']),
            (string)$row['players'], (string)$row['max_players'], hex2bin($row['names_hex']),
            $row['flags'] === '' ? 'None' : $row['flags'],
        ]) . ZOLU_RECORD_END;
        if ($size + strlen($record) > $maxBytes) {
            break;
        }
        $size += strlen($record);
        $kept[] = [(float)$row['created'], $row['address'], $record];
    }
    usort($kept, fn (array $a, array $b): int => [$a[0], $a[1]] <=> [$b[0], $b[1]]);
    return 'ZOLU' . implode('', array_column($kept, 2));
}

// Readers see either the old list or the new one, never half a file.
function zolu_write_list(string $text): void
{
    $path = zolu_list_path();
    $folder = dirname($path);
    // tempnam() quietly falls back to the system's temporary folder, from
    // which a rename would no longer be atomic.
    $temp = @tempnam($folder, '.zoludata-');
    if ($temp === false || dirname($temp) !== realpath($folder)) {
        if ($temp !== false) {
            unlink($temp);
        }
        throw new RuntimeException('cannot create a file in ' . $folder);
    }
    try {
        if (file_put_contents($temp, $text) !== strlen($text) || !chmod($temp, 0644) || !rename($temp, $path)) {
            throw new RuntimeException('cannot write ' . $path);
        }
    } finally {
        if (file_exists($temp)) {
            unlink($temp);
        }
    }
}

// Runs one change of the registry and rewrites the list, one change at a time
// so that an older list can never replace a newer one. Expired games go too.
function zolu_change(callable $change): void
{
    $path = zolu_list_path();
    $lock = @fopen(dirname($path) . '/.zoludata.lock', 'c');
    if ($lock === false || !flock($lock, LOCK_EX)) {
        throw new RuntimeException('cannot lock the games list in ' . dirname($path));
    }
    try {
        $pdo = zolu_connect();
        $now = microtime(true);
        $pdo->beginTransaction();
        $change($pdo, $now);
        zolu_expire($pdo, $now);
        $pdo->commit();
        zolu_write_list(zolu_list_text($pdo));
    } finally {
        flock($lock, LOCK_UN);
        fclose($lock);
    }
}

function zolu_respond(int $status, string $text): void
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=windows-1255');
    header('Cache-Control: no-store');
    echo $text, "\n";
}

// Entry point of write.php and clear.php.
function zolu_serve(string $action): void
{
    try {
        $method = $_SERVER['REQUEST_METHOD'] ?? 'GET';
        if ($method !== 'GET' && $method !== 'HEAD') {
            header('Allow: GET, HEAD');
            zolu_respond(405, 'GET only');
            return;
        }
        $address = zolu_client_address($_SERVER);
        if ($action === 'write') {
            $game = zolu_game_from_query($_GET);
            zolu_change(fn (PDO $pdo, float $now) => zolu_publish($pdo, $address, $game, $now));
        } else {
            zolu_change(fn (PDO $pdo, float $now) => zolu_withdraw($pdo, $address));
        }
        zolu_respond(200, 'OK');
    } catch (ZoluBadRequest $e) {
        zolu_respond(400, 'Bad request: ' . $e->getMessage());
    } catch (Throwable $e) {
        error_log('zolu registry: ' . $e->getMessage());
        zolu_respond(500, 'The registry is not available');
    }
}
