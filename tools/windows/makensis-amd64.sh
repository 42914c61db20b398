#!/bin/sh
# CPack's makensis: a 64-bit Unicode installer, which wine64 can start (CMake 3.25 has no
# setting for makensis' arguments).
exec makensis -XTarget\ amd64-unicode "$@"
