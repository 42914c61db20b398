#!/usr/bin/env bash
# Builds the Release .deb with CPack, checks it with lintian and checks its desktop entry and
# AppStream file as the package installs them. Prints the package's path last.
# With --windows: the Windows installer (NSIS) and the portable .zip from the Windows build in
# build-windows, every program, DLL and installer signed when a certificate is given (see
# tools/windows/sign.sh), the installer's icon and manifest checked.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--windows" ]; then
    tools/windows/build.sh
    tools/windows/sign.sh --status
    rm -f build-windows/*-win64.exe build-windows/*-win64.zip
    (cd build-windows && cpack >/dev/null)
    installer=$(ls "$PWD"/build-windows/quorvel-radio-programmer-*-win64.exe)
    tools/windows/check-resources.sh --installer build-windows/QuorvelRadioFreq.ico "$installer" >&2
    ls "$PWD"/build-windows/quorvel-radio-programmer-*-win64.zip
    echo "$installer"
    exit 0
fi
source tools/debian-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

# A build folder made by an older script with another generator is made anew.
grep -qs 'CMAKE_GENERATOR:INTERNAL=Ninja' build-package/CMakeCache.txt || rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-package -j2
rm -f build-package/*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/*.deb)

# Errors fail the build; warnings are shown for the record.
lintian --fail-on error "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
# The plan files' type: a database built from it alone must give .frq files that type.
XDG_DATA_DIRS="$unpacked"/usr/share update-mime-database "$unpacked"/usr/share/mime
grep -qx 'application/x-quorvel-plan:\*\.frq' "$unpacked"/usr/share/mime/globs \
    || { echo "the package's MIME type does not take *.frq" >&2; exit 1; }
echo "$deb"
