#!/usr/bin/env bash
# Checks the Windows resources of our programs and installers with wrestool (icoutils): the
# first icon group is the icon drawn from the logo, byte for byte, with 16, 24, 32, 48, 64 and
# 256 pixels. A program's manifest declares Windows 10 and 11, the common controls 6, per-monitor
# v2 DPI awareness and long paths, and no active code page; an installer's, DPI awareness.
#
#   tools/windows/check-resources.sh [--installer] ICO FILE...
set -euo pipefail
installer=false
[ "${1:-}" != --installer ] || { installer=true && shift; }
ico=${1:?the .ico the build made}
shift
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
has() {
    grep -qF "$1" <<<"$manifest" || fail "the manifest of $name lacks $1"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=$(icotool -l "$ico" | sed -n 's/.*--width=\([0-9]*\) .*/\1/p' | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 256 " ] || fail "$ico has the sizes $sizes"
for file in "$@"; do
    name=$(basename "$file")
    # Named groups come before numbered ones, as Windows orders them.
    first=$(wrestool -l --type=14 "$file" | head -n1 | sed -n 's/.*--name=\([^ ]*\) .*/\1/p')
    [ -n "$first" ] || fail "$name has no icon"
    wrestool -x --type=14 --name="${first//\'/}" "$file" >"$work/icon.ico"
    # wrestool pads what it extracts; the icon itself comes first.
    cmp -s -n "$(stat -c%s "$ico")" "$work/icon.ico" "$ico" \
        || fail "the first icon of $name is not the one drawn from the logo"
    manifest=$(wrestool -x --raw --type=24 "$file")
    [ -n "$manifest" ] || fail "$name has no manifest"
    if $installer; then
        has '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>'
    else
        has '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
        has 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
        has '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>'
        has '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'
        ! grep -q '<activeCodePage' <<<"$manifest" || fail "the manifest of $name sets an active code page"
    fi
    echo "PASS: $name: the icon drawn from the logo first ($sizes), its manifest"
done
