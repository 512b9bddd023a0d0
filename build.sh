#!/usr/bin/env bash
# ./build.sh run   install what is missing, build, start ZOLUv2
# ./build.sh test  install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
# Only what the build and the tests use. The screenshot and start-up scripts
# want xvfb and x11-utils, the sound makers espeak-ng and sox: they say so.
packages=(
    cmake ninja-build g++ pkg-config mold
    qt6-base-dev qt6-multimedia-dev libqt6multimedia6 gstreamer1.0-plugins-base
    libfluidsynth-dev fluid-soundfont-gm
    libgtest-dev libgmock-dev libbenchmark-dev
    php-cli php-sqlite3 php-pgsql php-fpm nginx postgresql
    fonts-dejavu-core
    desktop-file-utils appstream dpkg-dev systemd
    libminiupnpc-dev libnatpmp-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    # A throwaway CI machine never reads a manual page: skip rebuilding their index.
    if [ "${CI:-}" = true ] && dpkg-query -W -f='${Status}' man-db 2>/dev/null | grep -q "install ok installed"; then
        echo "man-db man-db/auto-update boolean false" | $sudo debconf-set-selections
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

case "$mode" in
run)
    exec build/bin/ZOLUv2
    ;;
test)
    # Tests draw windows on Qt's offscreen platform; no display is needed.
    export QT_QPA_PLATFORM=offscreen
    # The registry server's PostgreSQL cases run here rather than being skipped.
    export ZOLU_REQUIRE_POSTGRESQL=1
    ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
