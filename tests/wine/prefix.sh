#!/usr/bin/env bash
# prefix.sh WINDOWS_BUILD: makes the Wine prefix of the tests once, and
# reuses it after. Its Direct3D renderer is GDI: with the OpenGL one, the
# game's window stops showing new frames after the first once DirectDraw
# takes the screen.
source "$(dirname "$0")/wine_lib.bash" "$1"
trap stop_wine EXIT
if [[ -f "$prefix_ready" ]]; then
  echo "reusing $WINEPREFIX"
  exit 0
fi
start=$(date +%s%N)
rm -rf "$WINEPREFIX"
# No display: making the prefix shows nothing.
env -u DISPLAY wineboot --init </dev/null
env -u DISPLAY wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f </dev/null
wineserver -w  # the registry is written out when the server ends
touch "$prefix_ready"
echo "made $WINEPREFIX in $((($(date +%s%N) - start) / 1000000)) ms"
