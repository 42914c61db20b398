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

if [ -n "${QUORVEL_WINE_SIMULATOR:-}" ]; then
    broker=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-broker.XXXXXX")
    ports=(${QUORVEL_BROKER_PORTS:-${WINE_BROKER_PORTS[*]}})
    "$here/simulator-broker.sh" "$broker" "$QUORVEL_WINE_SIMULATOR" "$WINEPREFIX/ports" \
        "${ports[@]}" &
    broker_pid=$!
    trap 'kill $broker_pid 2>/dev/null; wait $broker_pid 2>/dev/null; rm -rf "$broker"' EXIT
    export QUORVEL_SIMULATOR_BROKER
    QUORVEL_SIMULATOR_BROKER=$(wine_path "$broker")
fi

# Not exec'd, so that the broker is stopped when the program ends.
status=0
"$WINE" "$@" || status=$?
[ "$status" -ne 53 ] || echo "wine-run.sh: status 53, a DLL is missing (see err:module above)" >&2
exit "$status"
