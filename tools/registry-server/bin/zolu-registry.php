<?php
// The registry's administration command:
//
//   zolu-registry schema                 create the tables, or upgrade older ones
//   zolu-registry expire                 drop games past their time to live, rewrite the list
//   zolu-registry news set [--home=URL] [--forum=URL] FILE|-
//                                        new news text (UTF-8), shown by every lobby
//   zolu-registry news clear             no news text; the two addresses stay
//
// Settings as for the web side: the environment, then ZOLU_REGISTRY_CONFIG.
declare(strict_types=1);
require dirname(__DIR__) . '/lib/registry.php';

if (PHP_SAPI !== 'cli') {
    exit(1);
}

function usage(): never
{
    fwrite(STDERR, "usage: zolu-registry schema | expire | news set [--home=URL] [--forum=URL] FILE|- | news clear\n");
    exit(2);
}

// The home page and forum addresses of the news file now in place.
function news_addresses(): array
{
    $path = zolu_news_path();
    $old = is_file($path) ? (string)file_get_contents($path) : '';
    $lines = explode("\r\n", $old);
    return [$lines[1] ?? '', $lines[2] ?? ''];
}

function write_news(string $home, string $forum, string $text): void
{
    foreach ([$home, $forum] as $address) {
        if ($address !== '' && !preg_match('~^https?://[\x21-\x7E]+\z~', $address)) {
            throw new RuntimeException("not an http or https address: $address");
        }
    }
    if (!preg_match('//u', $text)) {
        throw new RuntimeException('the news text is not UTF-8');
    }
    $wire = $text === '' ? '' : @iconv('UTF-8', 'WINDOWS-1255', $text);
    if ($wire === false) {
        throw new RuntimeException('the news text holds characters Windows-1255 cannot carry');
    }
    // The game reads lines ending in CR LF.
    $wire = rtrim(str_replace(["\r\n", "\r"], "\n", $wire), "\n");
    $wire = $wire === '' ? '' : str_replace("\n", "\r\n", $wire) . "\r\n";
    zolu_write_atomically(zolu_news_path(), "ZOLUv2\r\n$home\r\n$forum\r\n$wire");
}

$command = $argv[1] ?? '';
try {
    switch ($command) {
        case 'schema':
            $found = zolu_schema(zolu_connect());
            echo $found === ZOLU_SCHEMA_VERSION ? 'schema ' . ZOLU_SCHEMA_VERSION . " already in place\n"
                : "schema $found brought to " . ZOLU_SCHEMA_VERSION . "\n";
            break;
        case 'expire':
            $expired = 0;
            zolu_change(function (PDO $pdo, float $now) use (&$expired) {
                $expired = zolu_expire($pdo, $now);
            });
            zolu_rewrite_list(true);
            echo "$expired expired; games list written to ", zolu_list_path(), "\n";
            break;
        case 'news':
            [$home, $forum] = news_addresses();
            $sub = $argv[2] ?? '';
            if ($sub === 'clear' && count($argv) === 3) {
                write_news($home, $forum, '');
            } elseif ($sub === 'set') {
                $file = null;
                foreach (array_slice($argv, 3) as $argument) {
                    if (str_starts_with($argument, '--home=')) {
                        $home = substr($argument, 7);
                    } elseif (str_starts_with($argument, '--forum=')) {
                        $forum = substr($argument, 8);
                    } elseif ($file === null) {
                        $file = $argument;
                    } else {
                        usage();
                    }
                }
                if ($file === null) {
                    usage();
                }
                $text = @file_get_contents($file === '-' ? 'php://stdin' : $file);
                if ($text === false) {
                    throw new RuntimeException("cannot read $file");
                }
                write_news($home, $forum, $text);
            } else {
                usage();
            }
            echo 'news written to ', zolu_news_path(), "\n";
            break;
        default:
            usage();
    }
} catch (Throwable $e) {
    fwrite(STDERR, 'zolu-registry: ' . $e->getMessage() . "\n");
    exit(1);
}
