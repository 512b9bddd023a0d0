#!/usr/bin/env bash
# The zolu-registry package: what it holds, and its shipped examples accepted
# by the programs that will read them (nginx -t, php-fpm -t, systemd-analyze).
#   registry-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zolu-registry-pkg-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -D CPACK_COMPONENTS_ALL=registry -B "$work/pkg" >/dev/null)
debs=("$work"/pkg/zolu-registry_*_all.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no zolu-registry_*_all.deb: $(ls "$work/pkg")"
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
echo "$info"
for field in "Package: zolu-registry" "Architecture: all" "Section: web" "Depends: .*php-fpm" \
    "Depends: .*php-sqlite3 | php-pgsql" "Description: games registry"; do
    grep -q "^ $field" <<<"$info" || fail "the package has no '$field'"
done
grep -Eq "^ (Pre-)?Depends: .*\bzolu\b *(,|$)" <<<"$info" && fail "the registry depends on the game"
grep -q "qt6\|libQt\|fluid" <<<"$info" && fail "the registry carries the game's dependencies"

contents=$(dpkg-deb --contents "$deb")
for f in usr/share/zolu-registry/lib/registry.php usr/share/zolu-registry/bin/zolu-registry.php \
    usr/share/zolu-registry/www/zoluforum/zolu/write.php usr/share/zolu-registry/www/zoluforum/zolu/clear.php \
    usr/share/zolu-registry/www/zoluforum/zolu/newsx.txt usr/sbin/zolu-registry \
    etc/zolu-registry/registry.ini etc/zolu-registry/nginx-site.conf etc/zolu-registry/php-fpm-pool.conf \
    usr/lib/systemd/system/zolu-registry-expire.service usr/lib/systemd/system/zolu-registry-expire.timer; do
    grep -q " \./$f\$" <<<"$contents" || fail "the package lacks /$f"
done
grep -q "^-rwxr-xr-x .* \./usr/sbin/zolu-registry$" <<<"$contents" || fail "/usr/sbin/zolu-registry is not executable"
# No game file, no test file, no development database or list.
grep -Eq "bin/ZOLUv2|\.sqlite|zoludata\.txt|/data/" <<<"$contents" && fail "stray files: $contents"

dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -q "conffiles" || fail "no conffiles"
dpkg-deb -e "$deb" "$work/control"
for f in registry.ini nginx-site.conf php-fpm-pool.conf; do
    grep -qx "/etc/zolu-registry/$f" "$work/control/conffiles" || fail "$f is not a conffile"
done
sh -n "$work/control/postinst" || fail "postinst does not parse"

dpkg-deb -x "$deb" "$work/root"
sh -n "$work/root/usr/sbin/zolu-registry" || fail "zolu-registry does not parse"
for f in "$work"/root/usr/share/zolu-registry/lib/*.php "$work"/root/usr/share/zolu-registry/bin/*.php \
    "$work"/root/usr/share/zolu-registry/www/zoluforum/zolu/*.php; do
    php -l "$f" >/dev/null || fail "$f does not parse"
done

# nginx reads the site inside its http block, next to its own fastcgi_params.
if command -v nginx >/dev/null; then
    cp /etc/nginx/fastcgi_params "$work/"
    cat >"$work/nginx.conf" <<CONF
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 64; }
http {
    access_log off;
    include $work/root/etc/zolu-registry/nginx-site.conf;
}
CONF
    nginx -t -q -p "$work/" -e "$work/nginx-error.log" -c "$work/nginx.conf" || fail "nginx -t"
    echo "-- nginx -t: passed"
else
    fail "nginx is not installed (build.sh installs it)"
fi

fpm=$(command -v php-fpm8.2 || command -v php-fpm || ls /usr/sbin/php-fpm* 2>/dev/null | head -1 || true)
[ -n "$fpm" ] || fail "php-fpm is not installed (build.sh installs it)"
cat >"$work/php-fpm.conf" <<CONF
[global]
pid = $work/fpm.pid
error_log = $work/fpm.log
include = $work/root/etc/zolu-registry/php-fpm-pool.conf
CONF
"$fpm" -t -y "$work/php-fpm.conf" || fail "php-fpm -t"
echo "-- php-fpm -t: passed"

if command -v systemd-analyze >/dev/null; then
    units=$work/root/usr/lib/systemd/system
    # The expiry checked where it will run: ExecStart's php is this machine's.
    out=$(systemd-analyze verify "$units/zolu-registry-expire.service" "$units/zolu-registry-expire.timer" 2>&1) ||
        fail "systemd-analyze verify: $out"
    grep -q "zolu-registry" <<<"$out" && fail "systemd-analyze verify: $out"
    echo "-- systemd-analyze verify: passed"
else
    echo "-- systemd-analyze verify: SKIPPED, systemd-analyze is not installed"
fi
echo "-- registry package: passed"
