#!/usr/bin/env bash
# Builds the program (Release) and starts it. With --demo it starts a simulated receiver on
# COM 1 first, so the program can be tried without hardware.
set -euo pipefail
cd "$(dirname "$0")"
source tools/debian-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

# A build folder made by an older script with another generator is made anew.
grep -qs 'CMAKE_GENERATOR:INTERNAL=Ninja' build-release/CMakeCache.txt || rm -rf build-release
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j2

if [ "${1:-}" = "--demo" ]; then
    exec tools/demo.sh build-release
fi
exec build-release/src/app/QuorvelRadioFreq
