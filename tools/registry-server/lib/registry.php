<?php
// The ZOLU games registry: one listed game per hosting address, kept in a
// database reached through PDO, and published as the static file
// "zoludata.txt" that the web server sends by itself.
//
// Settings: the environment (or FastCGI parameters under PHP-FPM) first, then
// the settings file named by ZOLU_REGISTRY_CONFIG (an INI file whose keys are
// the names below without "ZOLU_REGISTRY_", in lower case: dsn, list, ...):
//   ZOLU_REGISTRY_DSN            PDO data source; default SQLite in ../data/
//   ZOLU_REGISTRY_DB_USER        database user (not needed for SQLite)
//   ZOLU_REGISTRY_DB_PASSWORD    database password (not needed for SQLite)
//   ZOLU_REGISTRY_LIST           path of the zoludata.txt to rewrite
//   ZOLU_REGISTRY_NEWS           path of the newsx.txt the news command writes
//   ZOLU_REGISTRY_TTL            seconds a game stays listed without a refresh (900;
//                                the game refreshes every 300)
//   ZOLU_REGISTRY_LIST_INTERVAL  least seconds between two rewrites of the list (1)
//   ZOLU_REGISTRY_LIST_ALL       1: list every game without trying to reach it, for
//                                a registry whose players share the hosts' network (0)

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

// 1: the games table as first made; 2: the reachability column, the meta table
// and an index on the refresh time; 3: the table of reachability checks.
const ZOLU_SCHEMA_VERSION = 3;

// A publish tries one connection to the game, back to the address the request
// came from, at most once a minute per address; publishes within the minute
// take the finding of the last try.
const ZOLU_REACH_TIMEOUT = 2.0;
const ZOLU_REACH_INTERVAL = 60.0;

final class ZoluBadRequest extends RuntimeException
{
}

// The database cannot be reached or used right now; nothing was changed.
final class ZoluUnavailable extends RuntimeException
{
}

function zolu_config(): array
{
    static $loaded = [];
    $path = getenv('ZOLU_REGISTRY_CONFIG');
    if ($path === false || $path === '') {
        $path = isset($_SERVER['ZOLU_REGISTRY_CONFIG']) && is_string($_SERVER['ZOLU_REGISTRY_CONFIG'])
            ? $_SERVER['ZOLU_REGISTRY_CONFIG'] : '';
    }
    if ($path === '') {
        return [];
    }
    if (!isset($loaded[$path])) {
        $values = @parse_ini_file($path, false, INI_SCANNER_RAW);
        if ($values === false) {
            throw new RuntimeException("cannot read the settings file $path");
        }
        $loaded[$path] = $values;
    }
    return $loaded[$path];
}

function zolu_setting(string $name, string $default): string
{
    $value = getenv($name);
    if ($value === false || $value === '') {
        $value = isset($_SERVER[$name]) && is_string($_SERVER[$name]) ? $_SERVER[$name] : '';
    }
    if ($value === '') {
        $key = strtolower(substr($name, strlen('ZOLU_REGISTRY_')));
        $config = zolu_config();
        $value = isset($config[$key]) && is_string($config[$key]) ? $config[$key] : '';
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

function zolu_news_path(): string
{
    return zolu_setting('ZOLU_REGISTRY_NEWS', zolu_root() . '/www/zoluforum/zolu/newsx.txt');
}

function zolu_seconds_setting(string $name, string $default): float
{
    $value = zolu_setting($name, $default);
    if (!is_numeric($value) || (float)$value < 0) {
        throw new RuntimeException("$name must be a number of seconds");
    }
    return (float)$value;
}

function zolu_ttl(): float
{
    return zolu_seconds_setting('ZOLU_REGISTRY_TTL', '900');
}

function zolu_list_interval(): float
{
    return min(zolu_seconds_setting('ZOLU_REGISTRY_LIST_INTERVAL', '1'), 10.0);
}

// Whether every game is listed, reachable or not (and nothing is tried).
function zolu_list_all(): bool
{
    $value = strtolower(zolu_setting('ZOLU_REGISTRY_LIST_ALL', '0'));
    if (in_array($value, ['1', 'on', 'yes', 'true'], true)) {
        return true;
    }
    if (in_array($value, ['0', 'off', 'no', 'false'], true)) {
        return false;
    }
    throw new RuntimeException('ZOLU_REGISTRY_LIST_ALL must be 0 or 1');
}

// The tables are made by the schema command, not by requests.
function zolu_connect(): PDO
{
    $dsn = zolu_setting('ZOLU_REGISTRY_DSN', 'sqlite:' . zolu_root() . '/data/registry.sqlite');
    if (str_starts_with($dsn, 'sqlite:')) {
        $folder = dirname(substr($dsn, strlen('sqlite:')));
        if (!is_dir($folder) && !@mkdir($folder, 0770, true) && !is_dir($folder)) {
            throw new ZoluUnavailable("cannot create $folder");
        }
    }
    $user = zolu_setting('ZOLU_REGISTRY_DB_USER', '');
    $password = zolu_setting('ZOLU_REGISTRY_DB_PASSWORD', '');
    try {
        $pdo = new PDO($dsn, $user === '' ? null : $user, $password === '' ? null : $password, [
            PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
            PDO::ATTR_EMULATE_PREPARES => false,
            // A database server spends longer starting a session than the whole
            // change takes: each PHP worker keeps its own (PDO rolls back whatever
            // a failed request left open, and reconnects after an outage). A
            // SQLite file is opened in no time.
            PDO::ATTR_PERSISTENT => !str_starts_with($dsn, 'sqlite:'),
            PDO::ATTR_TIMEOUT => 5,
        ]);
        if ($pdo->getAttribute(PDO::ATTR_DRIVER_NAME) === 'sqlite') {
            $pdo->exec('PRAGMA busy_timeout = 5000');
            // With the write-ahead log (set by the schema command) a commit
            // needs no sync of its own; a crash loses at most the last
            // changes, which their hosts' next refresh brings back.
            $pdo->exec('PRAGMA synchronous = NORMAL');
        }
    } catch (PDOException $e) {
        throw new ZoluUnavailable('cannot reach the database: ' . $e->getMessage(), 0, $e);
    }
    return $pdo;
}

// The schema version the database holds: 0 when empty.
function zolu_schema_version(PDO $pdo): int
{
    $exists = function (string $table) use ($pdo): bool {
        try {
            $pdo->query("SELECT 1 FROM $table WHERE 1 = 0");
            return true;
        } catch (PDOException $e) {
            return false;
        }
    };
    if ($exists('zolu_meta')) {
        $version = $pdo->query("SELECT value FROM zolu_meta WHERE name = 'schema'")->fetchColumn();
        return $version === false ? 0 : (int)$version;
    }
    return $exists('zolu_games') ? 1 : 0;
}

// Creates the tables, or brings an older schema up to date; running it again
// changes nothing. Returns the version found before. A SQLite file is switched
// to its write-ahead log.
function zolu_schema(PDO $pdo): int
{
    if ($pdo->getAttribute(PDO::ATTR_DRIVER_NAME) === 'sqlite') {
        // Readers (the list rewrite) no longer hold up writers.
        $pdo->exec('PRAGMA journal_mode = WAL');
    }
    $found = zolu_schema_version($pdo);
    if ($found > ZOLU_SCHEMA_VERSION) {
        throw new RuntimeException("the database holds schema $found, newer than this registry's " . ZOLU_SCHEMA_VERSION);
    }
    if ($found === ZOLU_SCHEMA_VERSION) {
        return $found;
    }
    $pdo->beginTransaction();
    if ($found === 2) {
        zolu_create_checks($pdo);
        $pdo->exec("UPDATE zolu_meta SET value = '" . ZOLU_SCHEMA_VERSION . "' WHERE name = 'schema'");
        $pdo->commit();
        return $found;
    }
    if ($found === 0) {
        // Texts are Windows-1255 bytes; hex keeps them intact in any database.
        $pdo->exec('CREATE TABLE zolu_games (
            address VARCHAR(15) PRIMARY KEY,
            port INTEGER NOT NULL,
            name_hex TEXT NOT NULL,
            version_hex TEXT NOT NULL,
            players INTEGER NOT NULL,
            max_players INTEGER NOT NULL,
            names_hex TEXT NOT NULL,
            flags VARCHAR(2) NOT NULL,
            created DOUBLE PRECISION NOT NULL,
            updated DOUBLE PRECISION NOT NULL,
            reachable SMALLINT)');
    } else {
        $pdo->exec('ALTER TABLE zolu_games ADD COLUMN reachable SMALLINT');
    }
    $pdo->exec('CREATE INDEX zolu_games_updated ON zolu_games (updated)');
    $pdo->exec('CREATE TABLE zolu_meta (name VARCHAR(32) PRIMARY KEY, value TEXT NOT NULL)');
    zolu_create_checks($pdo);
    $pdo->prepare("INSERT INTO zolu_meta (name, value) VALUES ('schema', :version)")
        ->execute([':version' => (string)ZOLU_SCHEMA_VERSION]);
    $pdo->commit();
    return $found;
}

// The last reachability check of each address: when, on which port, and what
// it found (NULL while it runs). Kept apart from the games, so that withdrawing
// and publishing again does not buy another check.
function zolu_create_checks(PDO $pdo): void
{
    $pdo->exec('CREATE TABLE zolu_checks (
        address VARCHAR(15) PRIMARY KEY,
        port INTEGER NOT NULL,
        checked DOUBLE PRECISION NOT NULL,
        reachable SMALLINT)');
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
    // \z: "$" would also match before a final newline.
    if (!preg_match('/^[1-9]{1,16}\z/', $code)) {
        throw new ZoluBadRequest('bad code');
    }
    zolu_check_id($query);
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

// `id` only makes each request's address unique; the game sends digits.
function zolu_check_id(array $query): void
{
    if (isset($query['id']) && (!is_string($query['id']) || !preg_match('/^[0-9]{1,16}\z/', $query['id']))) {
        throw new ZoluBadRequest('bad id');
    }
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
    // What was found about reaching the game holds while it keeps its port.
    $statement = $pdo->prepare('INSERT INTO zolu_games
            (address, port, name_hex, version_hex, players, max_players, names_hex, flags, created, updated)
        VALUES (:address, :port, :name, :version, :players, :max_players, :names, :flags, :now, :now2)
        ON CONFLICT (address) DO UPDATE SET
            reachable = CASE WHEN zolu_games.port = excluded.port THEN zolu_games.reachable ELSE NULL END,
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

// Whether a check from outside could connect to the game at this address and
// port: true, false, or null (not checked). When the list is full, reachable
// games are kept first, unchecked ones next. A new port forgets the finding.
function zolu_mark_reachable(PDO $pdo, string $address, int $port, ?bool $reachable): void
{
    $pdo->prepare('UPDATE zolu_games SET reachable = :reachable WHERE address = :address AND port = :port')
        ->execute([':reachable' => $reachable === null ? null : (int)$reachable, ':address' => $address,
            ':port' => $port]);
}

function zolu_expire(PDO $pdo, float $now): int
{
    // A check older than a minute is never reused.
    $pdo->prepare('DELETE FROM zolu_checks WHERE checked < :oldest')
        ->execute([':oldest' => $now - ZOLU_REACH_INTERVAL]);
    $statement = $pdo->prepare('DELETE FROM zolu_games WHERE updated < :oldest');
    $statement->execute([':oldest' => $now - zolu_ttl()]);
    return $statement->rowCount();
}

// One TCP connection to the game, closed at once, within the time limit.
// `address` is only ever the request's own peer address, `port` the port it
// published: the registry reaches back to whoever asked, and nowhere else.
function zolu_connects(string $address, int $port): bool
{
    $socket = @stream_socket_client("tcp://$address:$port", $errno, $error, ZOLU_REACH_TIMEOUT,
        STREAM_CLIENT_CONNECT);
    if ($socket === false) {
        return false;
    }
    fclose($socket);
    return true;
}

// Takes the address's check for this request: true when none was made in the
// last minute. Two requests at once cannot both take it.
function zolu_claim_check(PDO $pdo, string $address, int $port, float $now): bool
{
    $statement = $pdo->prepare('INSERT INTO zolu_checks (address, port, checked, reachable)
        VALUES (:address, :port, :now, NULL)
        ON CONFLICT (address) DO UPDATE SET port = excluded.port, checked = excluded.checked, reachable = NULL
        WHERE zolu_checks.checked <= :before');
    $statement->execute([':address' => $address, ':port' => $port, ':now' => $now,
        ':before' => $now - ZOLU_REACH_INTERVAL]);
    return $statement->rowCount() > 0;
}

// Whether the game at this address and port could be reached: tried now when
// the address had no check in the last minute, else what that check found
// (null when it was on another port or has not finished). No transaction is
// held open while the connection is tried.
function zolu_reach(string $address, int $port, float $now, callable $connects): ?bool
{
    if (!zolu_with_database(fn (PDO $pdo): bool => zolu_claim_check($pdo, $address, $port, $now))) {
        return zolu_with_database(function (PDO $pdo) use ($address, $port): ?bool {
            $statement = $pdo->prepare('SELECT port, reachable FROM zolu_checks WHERE address = :address');
            $statement->execute([':address' => $address]);
            $row = $statement->fetch(PDO::FETCH_ASSOC);
            if ($row === false || (int)$row['port'] !== $port || $row['reachable'] === null) {
                return null;
            }
            return (int)$row['reachable'] === 1;
        });
    }
    $reachable = (bool)$connects($address, $port);
    zolu_with_database(function (PDO $pdo) use ($address, $port, $reachable): void {
        $pdo->prepare('UPDATE zolu_checks SET reachable = :reachable
                WHERE address = :address AND port = :port AND reachable IS NULL')
            ->execute([':reachable' => (int)$reachable, ':address' => $address, ':port' => $port]);
    });
    return $reachable;
}

// The reply line the game reads: "ZOLU listed A P" or "ZOLU unreachable A P",
// A being the address the registry saw. Older games read nothing of the reply.
function zolu_reach_line(string $address, int $port, bool $listed): string
{
    return 'ZOLU ' . ($listed ? 'listed' : 'unreachable') . " $address $port";
}

// The list in the order games were first published, without games past their
// time to live (the expiry command deletes those). When it would grow past
// what the game reads, reachable games are kept first, then unchecked ones,
// each the most recently refreshed first; the others stay stored and come back
// when room is made.
function zolu_list_text(PDO $pdo, float $now, int $maxBytes = ZOLU_LIST_MAX_BYTES): string
{
    // Unless every game is listed, only those a check could reach.
    $reachable = zolu_list_all() ? '' : ' AND reachable = 1';
    $rows = $pdo->prepare('SELECT address, port, name_hex, version_hex, players, max_players, names_hex, flags,
            created FROM zolu_games WHERE updated >= :oldest' . $reachable . '
            ORDER BY CASE WHEN reachable = 1 THEN 0 WHEN reachable IS NULL THEN 1 ELSE 2 END,
                updated DESC, address');
    $rows->execute([':oldest' => $now - zolu_ttl()]);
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

// Readers see either the old file or the new one, never half a file.
function zolu_write_atomically(string $path, string $text): void
{
    $folder = dirname($path);
    // tempnam() quietly falls back to the system's temporary folder, from
    // which a rename would no longer be atomic.
    $temp = @tempnam($folder, '.' . basename($path) . '-');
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

function zolu_lock_file(string $path)
{
    $lock = @fopen($path, 'c');
    if ($lock === false) {
        throw new RuntimeException('cannot open ' . $path);
    }
    return $lock;
}

// Rewrites the list so that it holds every change committed before the call,
// at most once per interval however many requests come. Whoever finds no
// rewrite pending becomes the pending one: it waits out the interval, then
// stops being pending just before it reads the database, so a change committed
// after that point schedules the next rewrite while one committed before it is
// read by this one. Everybody else returns at once.
function zolu_rewrite_list(bool $wait = false): void
{
    $folder = dirname(zolu_list_path());
    $pending = zolu_lock_file($folder . '/.zoludata.pending');
    try {
        if (!flock($pending, $wait ? LOCK_EX : LOCK_EX | LOCK_NB)) {
            return;
        }
        $writing = zolu_lock_file($folder . '/.zoludata.lock');
        try {
            if (!flock($writing, LOCK_EX)) {
                throw new RuntimeException('cannot lock the games list in ' . $folder);
            }
            $stamp = $folder . '/.zoludata.stamp';
            $last = is_file($stamp) ? (float)file_get_contents($stamp) : 0.0;
            $pause = min($last + zolu_list_interval() - microtime(true), zolu_list_interval());
            if ($pause > 0) {
                usleep((int)ceil($pause * 1e6));
            }
            flock($pending, LOCK_UN);
            $now = microtime(true);
            file_put_contents($stamp, sprintf('%.6f', $now));
            zolu_write_list_now(zolu_connect(), $now);
        } finally {
            flock($writing, LOCK_UN);
            fclose($writing);
        }
    } finally {
        fclose($pending);
    }
}

function zolu_write_list_now(PDO $pdo, float $now): void
{
    $text = zolu_with_database(fn (PDO $pdo): string => zolu_list_text($pdo, $now), $pdo);
    zolu_write_atomically(zolu_list_path(), $text);
}

// Runs $work on the database. A kept connection to a database server that
// restarted fails once; $work is tried again on a new one, which is all it
// takes after a brief outage (every change here can be made twice).
function zolu_with_database(callable $work, ?PDO $pdo = null)
{
    $pdo ??= zolu_connect();
    for ($attempt = 1;; ++$attempt) {
        try {
            return $work($pdo);
        } catch (PDOException $e) {
            if ($pdo->inTransaction()) {
                try {
                    $pdo->rollBack();
                } catch (PDOException) {
                }
            }
            if ($attempt === 2 || $pdo->getAttribute(PDO::ATTR_DRIVER_NAME) === 'sqlite') {
                throw new ZoluUnavailable('the database failed: ' . $e->getMessage(), 0, $e);
            }
            $pdo = zolu_connect();
        }
    }
}

// One change of the stored games, in a transaction.
function zolu_change(callable $change): void
{
    zolu_with_database(function (PDO $pdo) use ($change): void {
        $pdo->beginTransaction();
        $change($pdo, microtime(true));
        $pdo->commit();
    });
}

function zolu_respond(int $status, string $text): void
{
    http_response_code($status);
    header('Content-Type: text/plain; charset=windows-1255');
    header('Cache-Control: no-store');
    if ($status === 503) {
        header('Retry-After: 60');
    }
    // A length rather than chunks, like every reply the game reads.
    header('Content-Length: ' . (strlen($text) + 1));
    echo $text, "\n";
}

// Entry point of write.php and clear.php. Only GET changes anything; HEAD is
// answered like a GET that changes nothing.
function zolu_serve(string $action): void
{
    try {
        $method = $_SERVER['REQUEST_METHOD'] ?? 'GET';
        if ($method !== 'GET' && $method !== 'HEAD') {
            header('Allow: GET, HEAD');
            zolu_respond(405, 'GET only');
            return;
        }
        // The connection's own peer: never a header, never a value of the query.
        $address = zolu_client_address($_SERVER);
        $line = '';
        if ($action === 'write') {
            $game = zolu_game_from_query($_GET);
            $reach = null;
            if ($method === 'GET') {
                if (zolu_list_all()) {
                    $line = zolu_reach_line($address, $game['port'], true);
                } else {
                    $reach = zolu_reach($address, $game['port'], microtime(true), 'zolu_connects');
                    if ($reach !== null) {
                        $line = zolu_reach_line($address, $game['port'], $reach);
                    }
                }
            }
            $change = function (PDO $pdo, float $now) use ($address, $game, $reach): void {
                zolu_publish($pdo, $address, $game, $now);
                if ($reach !== null) {
                    zolu_mark_reachable($pdo, $address, $game['port'], $reach);
                }
            };
        } else {
            zolu_check_id($_GET);
            $change = fn (PDO $pdo, float $now) => zolu_withdraw($pdo, $address);
        }
        if ($method === 'GET') {
            zolu_change($change);
        }
    } catch (ZoluBadRequest $e) {
        zolu_respond(400, 'Bad request: ' . $e->getMessage());
        return;
    } catch (Throwable $e) {
        // The host's next refresh tries again; the last good list stays served.
        error_log('zolu registry: ' . $e->getMessage());
        zolu_respond(503, 'The registry is not available');
        return;
    }
    // "OK" stays the first line, as before.
    zolu_respond(200, $line === '' ? 'OK' : "OK\n$line");
    if ($method !== 'GET') {
        return;
    }
    // Under PHP-FPM the list is rewritten after the reply has gone.
    if (function_exists('fastcgi_finish_request')) {
        fastcgi_finish_request();
    }
    try {
        zolu_rewrite_list();
    } catch (Throwable $e) {
        error_log('zolu registry: the games list was not rewritten: ' . $e->getMessage());
    }
}
