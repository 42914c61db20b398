#!/usr/bin/env bash
# Starts receiver simulators for a Windows test under Wine. A Windows program cannot start the
# simulator (a Linux program on a pseudo-terminal), so it asks this broker, which wine-run.sh
# starts beside it, through files in DIR:
#
#   ID.request   written by the test, atomically: the simulator's arguments, one a line
#   ID.reply     written here: the port the simulator answers on ("COM12"), empty when it failed
#   ID.end       written by the test when it is done with that simulator
#   ID.gone      written here when that simulator has ended by itself
#
# For a request the broker starts the simulator, reads the pseudo-terminal from its first line
# and points the first free port's link in PORTS_DIR at it (the prefix maps COMn to the link
# PORTS_DIR/comn; a link that exists is taken, so brokers of parallel tests share the ports).
# On ID.end, and when the broker is stopped, it stops the simulator, frees the port and removes
# the files of that request (the test waits for the reply to go, so that its next simulator gets
# the same port).
#
#   WINEPREFIX=... simulator-broker.sh DIR SIMULATOR PORTS_DIR PORT...
set -uo pipefail
dir=$1 simulator=$2 ports=$3
shift 3
declare -A pids links
# How long a simulator may take to name its pseudo-terminal, in tenths of a second.
start_patience=50

finish() {
    local id=$1
    kill "${pids[$id]}" 2>/dev/null
    wait "${pids[$id]}" 2>/dev/null
    [ -n "${links[$id]:-}" ] && rm -f "${links[$id]}"
    unset "pids[$id]" "links[$id]"
    rm -f "$dir/$id".*
}

finish_all() {
    local id
    for id in "${!pids[@]}"; do
        finish "$id"
    done
}
trap 'finish_all; exit 0' TERM INT
trap finish_all EXIT

# A Windows path among the arguments ("C:/users/.../frames.txt") is the same file through the
# prefix's drive links.
unix_path() {
    if [[ $1 =~ ^([A-Za-z]):[/\\](.*)$ ]]; then
        local rest=${BASH_REMATCH[2]//\\//}
        echo "$WINEPREFIX/dosdevices/${BASH_REMATCH[1],,}:/$rest"
    else
        echo "$1"
    fi
}

reply() {
    printf '%s' "$2" >"$dir/$1.reply.new"
    mv "$dir/$1.reply.new" "$dir/$1.reply"
}

start() {
    local id=$1 arguments=() line device='' port link tries
    shift
    while IFS= read -r line; do
        arguments+=("$(unix_path "$line")")
    done <"$dir/$id.request"
    rm -f "$dir/$id.request"
    "$simulator" "${arguments[@]}" >"$dir/$id.out" &
    pids[$id]=$!
    for ((tries = 0; tries < start_patience; tries++)); do
        device=$(head -n1 "$dir/$id.out")
        [ -n "$device" ] && break
        sleep 0.1
    done
    [ -n "$device" ] || { reply "$id" ''; return; }
    for port in "$@"; do
        link="$ports/${port,,}"
        if ln -s "$device" "$link" 2>/dev/null; then
            links[$id]=$link
            reply "$id" "$port"
            return
        fi
    done
    echo "simulator-broker.sh: every port is taken" >&2
    reply "$id" ''
}

shopt -s nullglob
while true; do
    for request in "$dir"/*.request; do
        start "$(basename "$request" .request)" "$@"
    done
    for end in "$dir"/*.end; do
        finish "$(basename "$end" .end)"
        rm -f "$end"
    done
    for id in "${!pids[@]}"; do
        kill -0 "${pids[$id]}" 2>/dev/null || touch "$dir/$id.gone"
    done
    sleep 0.02
done
