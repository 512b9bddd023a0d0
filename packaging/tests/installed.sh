#!/usr/bin/env bash
# Installs the build the way users get it and runs the installed programs:
#   installed.sh install BUILD_DIR INSTALLED_TESTS   cmake --install into a temporary prefix
#   installed.sh deb     BUILD_DIR INSTALLED_TESTS   cpack -G DEB, then dpkg-deb -x of the package
# Each checks the layout, then runs INSTALLED_TESTS against the copy with its
# prefix read-only, and makes sure nothing in the prefix changed.
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
tests=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zolu-$mode-XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# What every installed copy holds, relative to its prefix.
ids=(org.zolu.ZOLUv2 org.zolu.ZOLUSkinMaker)
layout=(
    bin/ZOLUv2 bin/ZOLUSkinMaker bin/ctlsetup libexec/zolu/zoluregsvr
    share/zolu/Sounds/Click.wav share/zolu/Sounds/Music14.mid share/zolu/mswinsck.ocx
    share/applications/org.zolu.ZOLUv2.desktop share/applications/org.zolu.ZOLUSkinMaker.desktop
    share/metainfo/org.zolu.ZOLUv2.metainfo.xml lib/systemd/system/zolu-dedicated@.service
)
for size in 16 24 32 48 64 128 256; do
    for id in "${ids[@]}"; do layout+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
done

check_layout() { # PREFIX, which is ROOT/usr
    local f
    for f in "${layout[@]}"; do [ -f "$1/$f" ] || fail "$f is missing under $1"; done
    # The metainfo together with the menu entry it names and the icons.
    appstreamcli validate-tree --no-net "$(dirname "$1")" >/dev/null || fail "appstreamcli validate-tree"
    [ "$(LC_ALL=C ls "$1/bin" | tr '\n' ' ')" = "ZOLUSkinMaker ZOLUv2 ctlsetup " ] ||
        fail "bin/ holds more than the three programs: $(ls "$1/bin")"
    [ "$(ls "$1/share/zolu/Sounds" | wc -l)" = "$(ls "$build/bin/Sounds" | wc -l)" ] ||
        fail "share/zolu/Sounds/ is not the whole sound folder"
}

snapshot() { # PREFIX: every entry with its size and time
    find "$1" -printf '%P %s %T@\n' | LC_ALL=C sort
}

# The programs decide whether they may write into their folder by asking the
# kernel (a probe file, access(W_OK)). Root passes every permission check, so
# permission bits would prove nothing: the prefix is bind-mounted read-only in
# a mount namespace of the test's own (a user namespace for anybody else).
# Without namespaces the tests run as an unprivileged user over a prefix
# without write permission.
run_readonly() { # PREFIX
    local prefix=$1 users=$work/users ns=(--mount)
    mkdir -p "$users"
    [ "$(id -u)" -eq 0 ] || ns=(--map-root-user --mount)
    local before
    before=$(snapshot "$prefix")
    local run=(env ZOLU_INSTALLED="$prefix" ZOLU_USER_HOME="$users" "$tests")
    if unshare "${ns[@]}" mount --bind -o ro "$prefix" "$prefix" 2>/dev/null; then
        echo "-- $prefix read-only through a bind mount"
        unshare "${ns[@]}" sh -c '
            mount --bind -o ro "$0" "$0" || exit 8
            if touch "$0/.probe" 2>/dev/null; then echo "$0 is still writable" >&2; exit 9; fi
            exec "$@"' "$prefix" "${run[@]}" || fail "the installed programs failed (exit $?)"
    else
        chmod -R a-w "$prefix"
        if [ "$(id -u)" -eq 0 ]; then
            echo "-- $prefix without write permission, tests as nobody"
            cp "$tests" "$work/installed_tests"
            run[${#run[@]} - 1]=$work/installed_tests
            chmod a+rx "$work"
            chmod 1777 "$users"
            setpriv --reuid=65534 --regid=65534 --clear-groups "${run[@]}" || fail "the installed programs failed"
        else
            echo "-- $prefix without write permission"
            "${run[@]}" || fail "the installed programs failed"
        fi
    fi
    local after
    after=$(snapshot "$prefix")
    [ "$before" = "$after" ] || fail "the programs changed their installed prefix: $(diff <(echo "$before") <(echo "$after"))"
}

verify_unit() { # UNIT PROGRAM: the unit must start PROGRAM
    grep -qx "ExecStart=$2 --dedicated --port %i \$ZOLU_OPTIONS" "$1" || fail "$1 does not start $2"
    if command -v systemd-analyze >/dev/null; then
        systemd-analyze verify "$1" || fail "systemd-analyze verify $1"
        echo "-- systemd-analyze verify: passed"
        # A network daemon fenced in as far as it still runs: exposure under 2.0
        # (the threshold counts in tenths).
        local score
        score=$(systemd-analyze security --offline=true --threshold=19 "$1" 2>&1) ||
            fail "systemd-analyze security rates $1 2.0 or worse: $(tail -n 25 <<<"$score")"
        echo "-- systemd-analyze security: $(grep -o 'exposure level for .*' <<<"$score")"
    else
        echo "-- systemd-analyze is not installed: the unit's checks are skipped"
    fi
}

case "$mode" in
install)
    prefix=$work/root/usr
    cmake --install "$build" --prefix "$prefix" >/dev/null
    check_layout "$prefix"
    verify_unit "$prefix/lib/systemd/system/zolu-dedicated@.service" "$prefix/bin/ZOLUv2"
    run_readonly "$prefix"
    ;;
deb)
    (cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
    debs=("$work"/pkg/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
    deb=${debs[0]}
    info=$(dpkg-deb --info "$deb")
    echo "$info"
    version=$(sed -n 's/^project(ZOLU VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
    for field in "Package: zolu" "Version: $version" "Maintainer: .*<.*@.*>" "Section: games" \
        "Depends: .*libqt6widgets6" "Depends: .*libfluidsynth3" "Depends: .*fluid-soundfont-gm" \
        "Depends: .*gstreamer1.0-plugins-base"; do
        grep -q "^ $field" <<<"$info" || fail "the package has no '$field'"
    done
    contents=$(dpkg-deb --contents "$deb")
    for f in "${layout[@]}"; do grep -q " \./usr/$f\$" <<<"$contents" || fail "the package lacks /usr/$f"; done
    dpkg-deb -x "$deb" "$work/root"
    check_layout "$work/root/usr"
    # Checked where it will run, with the program it names found in the unpacked copy.
    unit=$work/root/usr/lib/systemd/system/zolu-dedicated@.service
    grep -qx 'ExecStart=/usr/bin/ZOLUv2 --dedicated --port %i $ZOLU_OPTIONS' "$unit" ||
        fail "the package's unit does not start /usr/bin/ZOLUv2"
    sed "s|=/usr/bin/|=$work/root/usr/bin/|" "$unit" >"$work/zolu-dedicated@.service"
    verify_unit "$work/zolu-dedicated@.service" "$work/root/usr/bin/ZOLUv2"
    run_readonly "$work/root/usr"
    ;;
*)
    fail "usage: $0 install|deb BUILD_DIR INSTALLED_TESTS"
    ;;
esac
echo "-- $mode: passed"
