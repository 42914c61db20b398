#!/usr/bin/env bash
# Drives the Ports dialog in the real window on a virtual X display: Ctrl+Shift+P opens it, a port
# is mapped to a COM n, and [PORTS] and the chooser show the mapping.
# Usage: tools/ports-window-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
test_program="$build/tests/app/tst_ports"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
xvfb-run -a -s "-screen 0 1280x800x24" \
    "$test_program" -platform xcb ctrlShiftPMapsAPortInTheWindow chooserShowsPresentPortsWhenOpened
