#!/usr/bin/env bash
# Each room of the layer includes only its own outside library: SDL in sdl/,
# Xlib, RandR and GLX in x11/, Dear ImGui in ui/, none in win32/.
#   rooms_name_own_libraries.sh SOURCE_DIR
set -euo pipefail
cd "$1/platform"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
sdl='(SDL|SDL2/)'
x11='(X11/|GL/glx)'
imgui='(imgui|backends/)'
failed=0
check() {  # room, then the libraries it must not name
  local room=$1 pattern
  shift
  pattern="$include($(IFS='|'; echo "$*"))"
  if found=$(grep -rnE "$pattern" "$room"); then
    echo "FAIL: $room/ includes another room's library:" >&2
    echo "$found" >&2
    failed=1
  fi
}
check win32 "$sdl" "$x11" "$imgui"
check sdl "$x11" "$imgui"
check x11 "$sdl" "$imgui"
check interfaces "$sdl" "$x11" "$imgui"
[ $failed -eq 0 ] && echo "each room names its own outside library alone: ok"
exit $failed
