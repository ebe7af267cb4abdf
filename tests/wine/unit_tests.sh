#!/usr/bin/env bash
# unit_tests.sh WINDOWS_BUILD PROGRAM.exe: runs one of the Windows builds of
# the unit tests under Wine, in the Windows build folder (its run/ holds the
# textures).
source "$(dirname "$0")/wine_lib.bash" "$1"
trap stop_wine EXIT
own_prefix "${2%.exe}"
in_wine "$windows_build" "$2"
