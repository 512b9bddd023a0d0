#!/usr/bin/env bash
# Pictures of the splash and the lobby in both looks, and the time the program
# takes from its start to a shown lobby.
#   tools/lobby-shots.sh [output folder]     default: lobby-shots beside the repository folder
# With PHP installed (php-cli php-sqlite3) the lobby talks to our registry server
# on a loopback port, seeded with a few games: the news and a filled games list.
# Runs under Xvfb when it is installed (xvfb-run), otherwise on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-"$(cd .. && pwd)/lobby-shots"}
source tools/shots-common.sh
shots_build zolu_lobby_shots

php_pid=
work=$(mktemp -d)
cleanup() {
    if [[ -n "$php_pid" ]]; then kill "$php_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

if command -v php >/dev/null; then
    cp -r tools/registry-server/{lib,bin,www} "$work"/
    rm -f "$work"/www/zoluforum/zolu/zoludata.txt
    export ZOLU_REGISTRY_DSN="sqlite:$work/registry.sqlite"
    # The seeded games are nowhere to be reached: list them all.
    export ZOLU_REGISTRY_LIST_ALL=1
    php "$work/bin/zolu-registry.php" schema && php "$work/bin/zolu-registry.php" expire
    # Games of other machines, straight into the registry's store. Names are
    # Windows-1255 bytes, as the game sends them.
    cat >"$work/seed.php" <<'PHP'
<?php
require $argv[1];
$games = [
    ["203.0.113.7", 20000, "Friday Night Cards", 3, 6, ["Dana", "Bob", "Maya"], ""],
    ["198.51.100.23", 21000, "\xf9\xe5\xec\xe7\xef \xe4\xe7\xe1\xf8\xe9\xed", 2, 4, ["\xe3\xf0\xe9", "Avi"], "a"],
    ["192.0.2.44", 20000, "", 1, 8, ["Lior"], "b"],
    ["203.0.113.90", 20500, "Pros only", 5, 5, ["Noa", "Eli", "Tal", "Ron", "Gal"], "ab"],
];
foreach ($games as [$address, $port, $name, $players, $most, $names, $flags]) {
    zolu_change(fn (PDO $pdo, float $now) => zolu_publish($pdo, $address, [
        "port" => $port, "name" => $name, "version" => "1.09a", "players" => $players,
        "max_players" => $most, "names" => $names, "flags" => $flags], $now));
}
PHP
    php "$work/seed.php" "$work/lib/registry.php"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    php -S "127.0.0.1:$port" -t "$work/www" >/dev/null 2>"$work/php.log" &
    php_pid=$!
    for _ in $(seq 50); do grep -q ") started" "$work/php.log" 2>/dev/null && break; sleep 0.1; done
    export ZOLU_REGISTRY="127.0.0.1:$port"
fi

shots_run build/bin/zolu_lobby_shots "$out"
