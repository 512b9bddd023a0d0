#!/usr/bin/env bash
# Load figure of the registry server: many hosts publishing at once against
# PHP's built-in web server (several workers), first on SQLite, then on a
# throwaway PostgreSQL cluster when its binaries are installed.
#
#   tools/registry-server/load/run-load.sh [ADDRESSES [REFRESHES [CONCURRENCY]]]
#
# Everything runs on loopback in a temporary folder that is removed at the end;
# every step has a time limit.
set -euo pipefail

addresses=${1:-500}
refreshes=${2:-5}
concurrency=${3:-16}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
server_pid=""
pg_bin=""
run_pg() { "$@"; }

cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    if [ -n "$pg_bin" ] && [ -f "$work/pg/data/postmaster.pid" ]; then
        run_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0"); echo explode(":", stream_socket_get_name($s, false))[1];'
}

# One run: a fresh copy of the server on the given data source.
run() {
    local label=$1 dsn=$2 user=${3:-}
    local copy="$work/server-$label"
    mkdir -p "$copy"
    cp -r "$here/lib" "$here/bin" "$here/www" "$copy/"
    rm -f "$copy/www/zoluforum/zolu/zoludata.txt"
    export ZOLU_REGISTRY_DSN=$dsn ZOLU_REGISTRY_DB_USER=$user
    php "$copy/bin/refresh-list.php" >/dev/null
    local port
    port=$(free_port)
    PHP_CLI_SERVER_WORKERS=${WORKERS:-4} php -S "127.0.0.1:$port" -t "$copy/www" >"$work/php-$label.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 50); do
        grep -q "started" "$work/php-$label.log" 2>/dev/null && break
        sleep 0.1
    done
    echo "== $label"
    timeout 900 php "$here/load/load.php" "$port" "$addresses" "$refreshes" "$concurrency" || status=1
    kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
    server_pid=""
}

status=0
run sqlite "sqlite:$work/registry.sqlite"

for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$dir/initdb" ] && { pg_bin=$dir; break; }
done
if [ -z "$pg_bin" ]; then
    echo "== postgresql: skipped, no PostgreSQL server binaries (Debian: postgresql)"
elif ! php -r 'exit(in_array("pgsql", PDO::getAvailableDrivers()) ? 0 : 1);'; then
    pg_bin=""
    echo "== postgresql: skipped, PHP has no PostgreSQL driver (Debian: php-pgsql)"
else
    mkdir -p "$work/pg"
    if [ "$(id -u)" -eq 0 ]; then
        # PostgreSQL will not run as root.
        pg_user=postgres
        id "$pg_user" >/dev/null 2>&1 || pg_user=nobody
        chown "$pg_user" "$work/pg"
        chmod 755 "$work"
        run_pg() { runuser -u "$pg_user" -- "$@"; }
    fi
    run_pg "$pg_bin/initdb" -D "$work/pg/data" -U zolu -A trust -E UTF8 --no-locale --no-sync >/dev/null
    printf "listen_addresses = ''\nunix_socket_directories = '%s'\nport = 5432\nmax_connections = 60\n" \
        "$work/pg" >>"$work/pg/data/postgresql.conf"
    run_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w -t 60 start >/dev/null
    "$pg_bin/createdb" -h "$work/pg" -p 5432 -U zolu registry
    run postgresql "pgsql:host=$work/pg;port=5432;dbname=registry" zolu
fi
exit $status
