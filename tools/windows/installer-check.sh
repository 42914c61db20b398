#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine prefix, checks its Start menu entry
# and .frq association, runs the Windows real-window check against the installed program,
# uninstalls silently and checks that the program's files went and the user's settings stayed.
# Usage: tools/windows/installer-check.sh BUILD_DIR INSTALLER
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
installer=$(realpath "${2:?installer}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
prefix=$build/wine-install-prefix
rm -rf "$prefix" "$prefix.lock"
wine_environment "$prefix"
wine_prefix
trap wine_end EXIT
folder="$WINEPREFIX/drive_c/Program Files/Quorvel Radio Programmer"

# The installer and the uninstaller start further processes: done when the prefix is idle.
timeout 300 "$WINE" "$installer" /S
timeout 120 "$WINESERVER" -w
[ -f "$folder/bin/QuorvelRadioFreq.exe" ] || fail "nothing was installed in $folder"
ls "$WINEPREFIX"/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/*/"Quorvel Radio Programmer.lnk" \
    >/dev/null 2>&1 || fail "no Start menu entry \"Quorvel Radio Programmer\""
"$WINE" reg query 'HKCR\Quorvel.FrequencyList\shell\open\command' 2>/dev/null | grep -qF '"%1"' \
    || fail "the .frq association has no open command"
"$WINE" reg query 'HKCR\.frq' 2>/dev/null | grep -q Quorvel.FrequencyList \
    || fail ".frq is not associated with the program"
echo "PASS: installed silently, with the Start menu entry and the .frq association"
wine_end

"$here/real-window-check.sh" "$build" "$WINEPREFIX"

settings=$(echo "$WINEPREFIX"/drive_c/users/*/AppData/Local)/QuorvelRadioFreq/Settings.ini
timeout 120 "$WINE" "$folder/Uninstall.exe" /S
timeout 120 "$WINESERVER" -w
[ ! -e "$folder/bin/QuorvelRadioFreq.exe" ] || fail "the uninstaller left the program in $folder"
"$WINE" reg query 'HKCR\Quorvel.FrequencyList' >/dev/null 2>&1 && fail "the association stayed"
[ -f "$settings" ] || fail "the uninstaller removed the user's settings"
echo "PASS: uninstalled silently; the settings stayed"
