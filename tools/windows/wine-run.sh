#!/usr/bin/env bash
# Runs one program of the Windows build under Wine: CTest's emulator for every test of that
# build. The prefix is made on first use. With QUORVEL_WINE_SIMULATOR (the receiver simulator
# built for this machine) a simulator broker serves the program for as long as it runs: see
# simulator-broker.sh. QUORVEL_BROKER_PORTS names the ports it may hand out, if not the usual.
#
#   WINEPREFIX=... QUORVEL_WINE_QT=QT_PREFIX [QUORVEL_WINE_SIMULATOR=...] wine-run.sh PROGRAM ARG...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
wine_environment "${WINEPREFIX:?}" "${QUORVEL_WINE_QT:?}"
wine_prefix

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-wine-run.XXXXXX")
broker_pid=
trap '[ -z "$broker_pid" ] || { kill $broker_pid; wait $broker_pid; } 2>/dev/null; rm -rf "$work"' EXIT

if [ -n "${QUORVEL_WINE_SIMULATOR:-}" ]; then
    broker=$work/broker
    mkdir "$broker"
    ports=(${QUORVEL_BROKER_PORTS:-${WINE_BROKER_PORTS[*]}})
    "$here/simulator-broker.sh" "$broker" "$QUORVEL_WINE_SIMULATOR" "$WINEPREFIX/ports" \
        "${ports[@]}" &
    broker_pid=$!
    export QUORVEL_SIMULATOR_BROKER
    QUORVEL_SIMULATOR_BROKER=$(wine_path "$broker")
fi

# Wine's background processes (the wineserver, services.exe with the drivers and services it
# starts, the desktop's explorer.exe) are started by the first program that needs them and keep
# its stderr open for as long as they run. Were that the pipe CTest reads, CTest would wait for
# them: the test would last until the prefix is next idle, past its time limit while other tests
# keep the prefix busy. So the program writes its stderr to a file, followed as it grows.
errors=$work/stderr
: >"$errors"
status=0
# Not exec'd, so that the broker is stopped when the program ends; its own stdin, not /dev/null.
"$WINE" "$@" 2>"$errors" <&0 &
program=$!
tail -n +1 -s 0.05 -f --pid=$program "$errors" >&2 &
follower=$!
wait $program || status=$?
wait $follower || true
[ "$status" -ne 53 ] || echo "wine-run.sh: status 53, a DLL is missing (see err:module above)" >&2
exit "$status"
