#!/usr/bin/env bash
# Lets the program be tried without a receiver: starts the simulated receiver, then the program
# with its settings in a temporary folder where COM 1 is the simulator, and stops the simulator
# when the program ends. Usage: tools/demo.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
sim="$build/tools/receiver-sim/receiver-sim"
program="$build/src/app/QuorvelRadioFreq"

demo=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-demo.XXXXXX")
device="$demo/receiver"
"$sim" --slow --link "$device" >"$demo/sim.out" 2>"$demo/sim.log" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$demo"' EXIT

for _ in $(seq 50); do
    [ -e "$device" ] && break
    sleep 0.1
done
[ -e "$device" ] || { echo "the simulated receiver did not start:" >&2; cat "$demo/sim.log" >&2; exit 1; }

mkdir -p "$demo/data/QuorvelRadioFreq"
printf '[PORTS]\nCOM1=%s\n[OPTIONS]\nCOMPort=1\nSettingsFN=%s/demo.frq\n' "$device" "$demo" \
    >"$demo/data/QuorvelRadioFreq/Settings.ini"
echo "Simulated receiver on $device (COM 1). Its messages: $demo/sim.log"
XDG_DATA_HOME="$demo/data" "$program"
