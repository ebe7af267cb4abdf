#!/usr/bin/env bash
# The layer's UI (platform/ui/) names neither SDL nor Xlib and GLX: it draws
# with ImGui and OpenGL, and its input comes in the layer's own terms. The
# build stops <SDL.h> (SDL's folder is not on the UI's include path), but
# <SDL2/SDL.h>, <X11/Xlib.h> and <GL/glx.h> resolve from the system's own
# include folder, and ImGui's SDL binding from ImGui's, so the UI's folder is
# read for them here, and for SDL's calls.
#   ui_names_no_backend.sh SOURCE_DIR
set -euo pipefail
cd "$1/platform"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|X11/|GL/glx|backends/imgui_impl_sdl)'
if found=$(grep -rnE "$include|\bSDL_[A-Za-z]+[[:space:]]*\(|ImGui_ImplSDL" ui interfaces); then
  echo "FAIL: the UI names a back end of the layer:" >&2
  echo "$found" >&2
  exit 1
fi
echo "the UI's sources name no back end of the layer: ok"
