#!/usr/bin/env bash
# Starts the real program in a virtual X display, as a user would: dismisses the start-up
# warning, takes a screenshot of the main window, closes it with Alt+X and checks that the
# settings file was written.
# Usage: tools/real-window-check.sh BUILD_DIR            (the program built there)
#        tools/real-window-check.sh PROGRAM SHOT_DIR     (an installed program, e.g. /usr/bin/...)
set -euo pipefail
if [ -d "${1:?build folder or program}" ]; then
    build=$(cd "$1" && pwd)
    program="$build/src/app/QuorvelRadioFreq"
    shots="$build/screenshots"
else
    program=$(realpath "$1")
    shots=$(realpath -m "${2:?screenshot folder}")
fi
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
mkdir -p "$shots"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export QT_QPA_PLATFORM=xcb PROGRAM="$program" SHOTS="$shots"
settings="$XDG_DATA_HOME/QuorvelRadioFreq/Settings.ini"

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    set -euo pipefail
    "$PROGRAM" & pid=$!
    box=$(timeout 30 xdotool search --sync --name "^Information$" | head -n1)
    xdotool windowfocus --sync "$box" key Return
    main=$(timeout 30 xdotool search --sync --onlyvisible --name "Quorvel\+ GPS Radio Frequency Programmer" | head -n1)
    sleep 1
    import -window "$main" "$SHOTS/main-window.png"
    xdotool windowfocus --sync "$main" key alt+x
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "the window did not close on Alt+X" >&2; exit 1; fi
    wait "$pid"
'

[ -f "$settings" ] || { echo "no settings file was written at $settings" >&2; exit 1; }
sections=$(grep -o '^\[[A-Z]*\]' "$settings" | tr -d '\n')
if [ "$sections" != "[FORM][OPTIONS]" ]; then
    echo "settings file sections are $sections, expected [FORM][OPTIONS]" >&2
    cat "$settings" >&2
    exit 1
fi
echo "screenshot: $shots/main-window.png"
echo "window: 1 passed, 0 failed"
