#!/usr/bin/env bash
# Builds everything and runs every test offscreen, then checks the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
source tools/debian-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
tools/real-window-check.sh build
tools/ports-window-check.sh build
