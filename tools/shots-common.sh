# Shared by the screenshot scripts: builds one picture tool and runs it.
# Source it from a script that has already changed to the repository folder.

# shots_build <target>
shots_build() {
    cmake -S . -B build -G Ninja >/dev/null
    cmake --build build -j2 --target "$1"
}

# shots_run <program> <arguments...>
# Under Xvfb when it is installed and neither a display nor a Qt platform is
# chosen; otherwise on the chosen platform, or on Qt's offscreen one.
shots_run() {
    if [[ -z "${DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]] && command -v xvfb-run >/dev/null; then
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$@"
    fi
}
