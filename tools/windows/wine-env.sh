# Sourced by the Windows scripts: runs programs of the Windows build under Wine (wine64 alone:
# Debian keeps it out of the PATH), in a prefix of the build's own.
#
#   wine_environment PREFIX [QT_PREFIX] export what Wine and the Qt programs need; with QT_PREFIX
#                                       the DLLs are found in Qt's and the compiler's folders (an
#                                       installed program has its own beside it)
#   wine_prefix                         make the prefix when missing (once; safe in parallel)
#   wine_path UNIX_PATH                 print the Windows name of a file (drive Z: is /)
#   wine_end                            stop every process of the prefix and its wineserver
#   windows_settings_text FILE          print the program's settings file as text, whether it
#                                       was written in 8 bits or in UTF-16
#
# Pitfalls met here, each a silent failure: Wine drops every QT_* variable before the Windows
# process starts (they are passed as WINEQT_*); Qt Test writes nothing to the console without
# QT_FORCE_STDERR_LOGGING; a missing DLL ends a program with status 53 and says why only with
# err+module; a process left in the prefix makes `wineserver -w` wait for ever; the wineserver
# and the prefix's own processes keep the stderr of the program that started them, which must
# not be a pipe anyone reads to its end (wine-run.sh).

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
# The serial ports the simulator broker hands out; the window test that chooses COM 1 is given
# COM 1 and COM 2 instead, the several-receivers test COM 3 to COM 6 (QUORVEL_BROKER_PORTS).
WINE_BROKER_PORTS=(COM{11..40})
WINE_PORTS=(COM1 COM2 COM3 COM4 COM5 COM6 "${WINE_BROKER_PORTS[@]}")

wine_environment() {
    export WINEPREFIX=$1
    local qt=${2:-}
    export WINEDEBUG=${WINEDEBUG:--all,err+module}
    # No .NET or Gecko installer dialogs when the prefix is made, and no menu entries, icons or
    # file associations of the programs installed here in the Linux user's own desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    [ -z "$qt" ] \
        || export WINEPATH="$qt/bin;/usr/lib/gcc/x86_64-w64-mingw32/12-posix;/usr/x86_64-w64-mingw32/lib"
    export QT_FORCE_STDERR_LOGGING=1
    export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-$(wine_path /usr/share/fonts/truetype/dejavu)}
    local name
    for name in $(compgen -e); do
        [[ $name == QT_* ]] && export "WINE$name=${!name}"
    done
    return 0
}

wine_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

wine_prefix() {
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/.quorvel-ready" ] && exit 0
        rm -rf "$WINEPREFIX"
        "$WINE" wineboot -i >/dev/null 2>&1
        # Wine links the user's Documents, Desktop, ... to the Linux home: made plain folders, so
        # that nothing run here reads or writes the user's own files.
        local folder
        for folder in "$WINEPREFIX"/drive_c/users/*/*; do
            [ -L "$folder" ] && rm "$folder" && mkdir "$folder"
        done
        # Each COM port is a fixed link in the prefix that is pointed at a simulator's
        # pseudo-terminal when one is needed: Wine resolves it at each open.
        mkdir -p "$WINEPREFIX/ports"
        local port
        for port in "${WINE_PORTS[@]}"; do
            "$WINE" reg add 'HKLM\Software\Wine\Ports' /v "$port" \
                /d "$WINEPREFIX/ports/${port,,}" /f >/dev/null 2>&1
        done
        # The ports are read when the wineserver starts.
        wine_end
        touch "$WINEPREFIX/.quorvel-ready"
    ) 9>"$WINEPREFIX.lock"
}

wine_end() {
    timeout 20 "$WINESERVER" -k 2>/dev/null || true
    timeout 20 "$WINESERVER" -w 2>/dev/null || true
}

windows_settings_text() {
    if [ "$(head -c2 "$1" | od -An -tx1)" = " ff fe" ]; then
        iconv -f UTF-16 -t UTF-8 "$1"
    else
        cat "$1"
    fi
}
