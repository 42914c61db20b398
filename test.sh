#!/usr/bin/env bash
# Builds everything and runs every test offscreen, then checks the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
source tools/debian-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# In CI a compiler warning fails the build.
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# A build folder made by an older script with another generator is made anew.
grep -qs 'CMAKE_GENERATOR:INTERNAL=Ninja' build/CMakeCache.txt || rm -rf build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=$werror >/dev/null
cmake --build build -j2
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
tools/real-window-check.sh build
bench/run --quick
