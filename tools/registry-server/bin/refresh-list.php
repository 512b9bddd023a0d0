<?php
// Removes the games whose hosts stopped refreshing them and rewrites
// zoludata.txt. Run it once after installing (so the list exists before the
// first game is published) and then from cron every few minutes.
declare(strict_types=1);
require dirname(__DIR__) . '/lib/registry.php';

if (PHP_SAPI !== 'cli') {
    exit(1);
}
try {
    zolu_change(fn (PDO $pdo, float $now) => null);
    echo 'games list written to ', zolu_list_path(), "\n";
} catch (Throwable $e) {
    fwrite(STDERR, 'refresh-list: ' . $e->getMessage() . "\n");
    exit(1);
}
