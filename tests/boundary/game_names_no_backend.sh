#!/usr/bin/env bash
# The game's sources name none of the layer's back ends. The build stops
# <SDL.h> and <imgui.h> (their folders are the layer's private include
# paths), but <SDL2/SDL.h>, <imgui/imgui.h> and <X11/Xlib.h> resolve from the
# system's own include folder, so the game's folders are read for them here.
#   game_names_no_backend.sh SOURCE_DIR
set -euo pipefail
cd "$1"
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|imgui|backends/|X11/|GL/glx)'
if found=$(grep -rnE "$pattern" app world render models image); then
  echo "FAIL: the game includes a back end of the layer:" >&2
  echo "$found" >&2
  exit 1
fi
echo "the game's sources name no back end of the layer: ok"
