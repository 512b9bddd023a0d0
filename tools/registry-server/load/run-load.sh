#!/usr/bin/env bash
# Load figures of the registry server, printed together at the end:
#   - list downloads per second through nginx, CLIENTS kept-alive connections;
#   - publishes per second from ADDRESSES loopback addresses, REFRESHES each,
#     CONCURRENCY at a time, with SEEDED other games already listed, through
#     nginx + PHP-FPM (configured from packaging/registry) on SQLite and on a
#     throwaway PostgreSQL cluster, and through PHP's built-in server (php -S,
#     the list rewritten on every change) on SQLite for comparison.
#
#   tools/registry-server/load/run-load.sh [ADDRESSES [REFRESHES [CONCURRENCY [SEEDED]]]]
#   (defaults 500 5 16 1600; CLIENTS=16 and SECONDS=5 for the downloads)
#
# Everything runs on loopback in a temporary folder that is removed at the end;
# every step has a time limit. Each server runs in a process group of its own,
# which is stopped as a whole, workers included.
set -euo pipefail

addresses=${1:-500}
refreshes=${2:-5}
concurrency=${3:-16}
seeded=${4:-1600}
clients=${CLIENTS:-16}
seconds=${SECONDS_PER_RUN:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
examples=$(cd "$here/../../packaging/registry" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
groups=()
pg_bin=""
run_pg() { "$@"; }
results=()

stop_groups() {
    local g
    for g in "${groups[@]}"; do kill -TERM -- "-$g" 2>/dev/null || true; done
    for g in "${groups[@]}"; do
        for _ in $(seq 50); do kill -0 -- "-$g" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$g" 2>/dev/null || true
    done
    groups=()
}

cleanup() {
    stop_groups
    if [ -n "$pg_bin" ] && [ -f "$work/pg/data/postmaster.pid" ]; then
        run_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a command in a new session (and so a process group) of its own.
start_group() { # LOG COMMAND...
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    groups+=($!)
}

free_port() {
    php -r '$s = stream_socket_server("tcp://127.0.0.1:0"); echo explode(":", stream_socket_get_name($s, false))[1];'
}

wait_for_port() { # PORT
    for _ in $(seq 100); do
        php -r 'exit(@fsockopen("127.0.0.1", (int)$argv[1]) ? 0 : 1);' "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Runs as the user that serves (www-data when root).
as_server_cmd=()
[ "$(id -u)" -ne 0 ] || as_server_cmd=(setpriv --reuid=www-data --regid=www-data --init-groups)
as_server() { "${as_server_cmd[@]}" "$@"; }

# A registry folder: code, data folder and settings for DSN.
prepare() { # NAME DSN USER [LIST]
    local dir="$work/$1"
    mkdir -p "$dir/share" "$dir/data" "$dir/etc" "$dir/run" "$dir/log" "$dir/tmp"
    cp -r "$here/lib" "$here/bin" "$here/www" "$dir/share/"
    rm -f "$dir/share/www/zoluforum/zolu/zoludata.txt"
    cp "$here/www/zoluforum/zolu/newsx.txt" "$dir/data/"
    [ "$(id -u)" -ne 0 ] || chown -R www-data: "$dir/data" "$dir/tmp" "$dir/share/www/zoluforum/zolu"
    sed -e "s|/var/lib/zolu-registry|$dir/data|g" "$examples/registry.ini" >"$dir/etc/registry.ini"
    printf 'dsn = "%s"\ndb_user = "%s"\n' "$2" "$3" >>"$dir/etc/registry.ini"
    # No game listens at the publishing addresses: list them all, try nothing.
    printf 'list_all = 1\n' >>"$dir/etc/registry.ini"
    [ -z "${4:-}" ] || printf 'list = "%s"\n' "$dir/$4" >>"$dir/etc/registry.ini"
    export ZOLU_REGISTRY_CONFIG="$dir/etc/registry.ini"
    as_server php "$dir/share/bin/zolu-registry.php" schema >/dev/null
    # Other hosts' games, already listed.
    as_server php -r '
        require $argv[1];
        $game = ["port" => 20000, "name" => "Seeded game", "version" => "1.09a", "players" => 3,
                 "max_players" => 8, "names" => ["Ann", "Bob", "Dana"], "flags" => ""];
        zolu_change(function (PDO $pdo, float $now) use ($game, $argv) {
            for ($i = 0; $i < (int)$argv[2]; ++$i) {
                zolu_publish($pdo, "10.9." . intdiv($i, 250) . "." . ($i % 250 + 1), $game, $now);
            }
        });' "$dir/share/lib/registry.php" "$seeded"
    as_server php "$dir/share/bin/zolu-registry.php" expire >/dev/null
}

# nginx + PHP-FPM from the shipped examples on a free port, set in $port.
serve_deployed() { # NAME
    local dir="$work/$1"
    port=$(free_port)
    sed -e "s|/usr/share/zolu-registry|$dir/share|g; s|/var/lib/zolu-registry|$dir/data|g" \
        -e "s|/etc/zolu-registry|$dir/etc|g; s|/run/php/zolu-registry.sock|$dir/run/fpm.sock|g" \
        -e "s|listen 80;|listen 127.0.0.1:$port;|" "$examples/nginx-site.conf" >"$dir/etc/nginx-site.conf"
    sed -e "s|/usr/share/zolu-registry|$dir/share|g; s|/var/lib/zolu-registry|$dir/data|g" \
        -e "s|/etc/zolu-registry|$dir/etc|g; s|/run/php/zolu-registry.sock|$dir/run/fpm.sock|g" \
        "$examples/php-fpm-pool.conf" >"$dir/etc/php-fpm-pool.conf"
    [ "$(id -u)" -eq 0 ] || sed -i -E '/^(user|group|listen\.owner|listen\.group) /d' "$dir/etc/php-fpm-pool.conf"
    cp /etc/nginx/fastcgi_params "$dir/etc/"
    local user=""
    [ "$(id -u)" -ne 0 ] || user="user www-data;"
    cat >"$dir/etc/nginx.conf" <<CONF
$user
pid $dir/run/nginx.pid;
error_log $dir/log/nginx-error.log;
daemon off;
worker_processes 2;
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path $dir/tmp/body;
    fastcgi_temp_path $dir/tmp/fastcgi;
    proxy_temp_path $dir/tmp/proxy;
    uwsgi_temp_path $dir/tmp/uwsgi;
    scgi_temp_path $dir/tmp/scgi;
    include $dir/etc/nginx-site.conf;
}
CONF
    printf '[global]\npid = %s/run/fpm.pid\nerror_log = %s/log/fpm.log\ndaemonize = no\ninclude = %s/etc/php-fpm-pool.conf\n' \
        "$dir" "$dir" "$dir" >"$dir/etc/php-fpm.conf"
    start_group "$dir/log/fpm.out" php-fpm8.2 --nodaemonize -y "$dir/etc/php-fpm.conf"
    start_group "$dir/log/nginx.out" nginx -p "$dir/" -e "$dir/log/nginx-error.log" -c "$dir/etc/nginx.conf"
    for _ in $(seq 100); do [ -S "$dir/run/fpm.sock" ] && break; sleep 0.1; done
    wait_for_port "$port" || { cat "$dir"/log/* >&2; return 1; }
}

serve_builtin() { # NAME
    local dir="$work/$1"
    port=$(free_port)
    # The shape measured before: every change rewrites the list at once.
    start_group "$dir/log/php.out" env ZOLU_REGISTRY_LIST_INTERVAL=0 PHP_CLI_SERVER_WORKERS="${WORKERS:-4}" \
        "${as_server_cmd[@]}" php -S "127.0.0.1:$port" -t "$dir/share/www"
    wait_for_port "$port" || { cat "$dir/log/php.out" >&2; return 1; }
}

publishes() { # LABEL PORT
    local out
    echo "== $1"
    if out=$(timeout 900 php "$here/load/load.php" "$2" "$addresses" "$refreshes" "$concurrency"); then :; else status=1; fi
    echo "$out"
    results+=("$(printf '%-34s %s' "$1" "$(head -1 <<<"$out" | sed -n 's/.*: \([0-9.]* s, [0-9]* requests\/s, [0-9]* failed\)/\1/p')")")
}

status=0
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# SQLite through nginx + PHP-FPM, with the list downloads.
prepare sqlite "sqlite:$work/sqlite/data/registry.sqlite" ""
serve_deployed sqlite
echo "== list downloads, nginx, $clients clients"
out=$(timeout 120 php "$here/load/load.php" --downloads "$port" "$seconds" "$clients") || status=1
echo "$out"
results+=("$(printf '%-34s %s (list of %s bytes)' "list downloads, nginx" \
    "$(sed -n 's/.*: \([0-9]* downloads\/s\).*/\1/p' <<<"$out")" "$(stat -c %s "$work/sqlite/data/zoludata.txt")")")
publishes "publishes, nginx + PHP-FPM, SQLite" "$port"
stop_groups

# The same through PHP's built-in server.
prepare builtin "sqlite:$work/builtin/data/registry.sqlite" "" share/www/zoluforum/zolu/zoludata.txt
serve_builtin builtin
publishes "publishes, php -S, SQLite" "$port"
stop_groups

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
        run_pg() { runuser -u "$pg_user" -- "$@"; }
    fi
    chmod 711 "$work/pg"
    run_pg "$pg_bin/initdb" -D "$work/pg/data" -U zolu -A trust -E UTF8 --no-locale --no-sync >/dev/null
    printf "listen_addresses = ''\nunix_socket_directories = '%s'\nport = 5432\nmax_connections = 60\n" \
        "$work/pg" >>"$work/pg/data/postgresql.conf"
    run_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w -t 60 start >/dev/null
    "$pg_bin/createdb" -h "$work/pg" -p 5432 -U zolu registry
    prepare postgresql "pgsql:host=$work/pg;port=5432;dbname=registry" zolu
    serve_deployed postgresql
    publishes "publishes, nginx + PHP-FPM, PostgreSQL" "$port"
    stop_groups
fi

echo
echo "== summary: $addresses addresses x $refreshes publishes, $concurrency at a time, $seeded other games listed"
printf '%s\n' "${results[@]}"
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
exit $status
