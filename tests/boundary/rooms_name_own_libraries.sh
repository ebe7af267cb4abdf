#!/usr/bin/env bash
# Each room of the layer includes only its own outside library: SDL in sdl/,
# Xlib, RandR, GLX and XCB in x11/, wayland-client, its protocols and EGL in
# wayland/, Dear ImGui in ui/, none in win32/ and none but OpenGL in gl/, the
# drawing the rooms with OpenGL share.
#   rooms_name_own_libraries.sh SOURCE_DIR
set -euo pipefail
cd "$1/platform"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
sdl='(SDL|SDL2/)'
x11='(X11/|GL/glx|xcb/)'
imgui='(imgui|backends/)'
wayland='(wayland-|EGL/|[a-z-]+-client-protocol\.h)'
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
check win32 "$sdl" "$x11" "$imgui" "$wayland"
check sdl "$x11" "$imgui" "$wayland"
check x11 "$sdl" "$imgui" "$wayland"
check wayland "$sdl" "$x11" "$imgui"
check ui "$sdl" "$x11" "$wayland" 'backends/imgui_impl_sdl'
check interfaces "$sdl" "$x11" "$imgui" "$wayland"
check gl "$sdl" "$x11" "$imgui" "$wayland"
# Nor does another room call SDL by name, which takes no header to write.
if found=$(grep -rnE '\bSDL_[A-Za-z]+[[:space:]]*\(' win32 x11 wayland ui interfaces gl); then
  echo "FAIL: SDL called outside sdl/:" >&2
  echo "$found" >&2
  failed=1
fi
# Nor Wayland's or EGL's calls outside wayland/.
if found=$(grep -rnE '\b(wl_[a-z_]+|wp_[a-z_]+|egl[A-Z][A-Za-z]+)[[:space:]]*\(' win32 sdl x11 ui interfaces gl); then
  echo "FAIL: Wayland or EGL called outside wayland/:" >&2
  echo "$found" >&2
  failed=1
fi
# The harnesses reach the rooms below through their interfaces alone: their
# build sees all of platform/, so only a grep holds it.
if found=$(grep -rnE "$include(sdl|x11|wayland|ui)/" testing harness); then
  echo "FAIL: a harness includes a room's own files:" >&2
  echo "$found" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "each room names its own outside library alone: ok"
exit $failed
