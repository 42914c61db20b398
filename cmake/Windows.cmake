# The Windows build made on Linux with mingw-w64 (./test.sh --windows): every test program runs
# under Wine, in a prefix of the build folder's own, through tools/windows/wine-run.sh.
set(QUORVEL_HOST_SIMULATOR "" CACHE FILEPATH
    "The receiver simulator built for the machine that runs Wine; the tests that talk to it need it")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    QUORVEL_WINE_QT=${QT6_INSTALL_PREFIX}
    QUORVEL_WINE_SIMULATOR=${QUORVEL_HOST_SIMULATOR}
    ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh)
