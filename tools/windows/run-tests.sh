#!/usr/bin/env bash
# Runs every test of a Windows build under Wine, offscreen, in the build folder's own prefix.
# Usage: tools/windows/run-tests.sh BUILD_DIR [CTEST_ARGUMENT...]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
shift
source "$(dirname "$0")/wine-env.sh"
wine_environment "$build/wine-prefix"
wine_prefix
# Links left by a test that was killed would hold their ports.
rm -f "$WINEPREFIX"/ports/*
trap wine_end EXIT
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 "$@"
