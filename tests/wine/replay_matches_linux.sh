#!/usr/bin/env bash
# replay_matches_linux.sh REPLAY COMPARE RUN_DIR WINDOWS_BUILD: plays the
# replay's script on our layer and, built for Windows, under Wine, and
# compares the frames of the 3D area (the menu bar, drawn by different
# toolkits, is not in them). The frames stay in WINDOWS_BUILD/replay-frames.
#
# The two sides draw into drawables of different heights (ours holds the menu
# bar, Windows' client area is a drawable of its own), and Mesa's rasteriser
# rounds some edge and interpolated pixels differently for that alone (the
# same frame drawn on Linux into a drawable of the client area's height
# matches Wine's): those differ by one level, or, where an edge pixel falls
# to the other face, by that face's shade. So at most 0.1% of the pixels may
# differ, by one level, and 0.01% of them (29 pixels) by more.
source "$(dirname "$0")/wine_lib.bash" "$4"
replay=$(realpath "$1")
compare=$(realpath "$2")
run_dir=$(realpath "$3")
trap stop_wine EXIT
own_prefix replay

frames=$windows_build/replay-frames
rm -rf "$frames"
mkdir -p "$frames/linux" "$frames/wine"

# Both at once, each on a display of its own.
(cd "$run_dir" && exec "$tools/with-xvfb.sh" 640x480 "$replay" "$frames/linux") >"$frames/linux.log" &
linux=$!
status=0
in_wine "$windows_build/run" ../quorvax_replay.exe "Z:$frames/wine" >"$frames/wine.log" || status=$?
wait "$linux" || status=$?
sed -i 's/\r$//' "$frames/wine.log"
cat "$frames/linux.log" "$frames/wine.log"
[[ $status -eq 0 ]] || { echo "FAIL: a replay failed" >&2; exit 1; }

# The frames in the order the script saved them.
mapfile -t names < <(sed -n 's|^.*/\([^/ ]*\)\.png .*$|\1|p' "$frames/linux.log")
[[ ${#names[@]} -gt 0 ]] || { echo "FAIL: the replay saved no frame" >&2; exit 1; }
if ! diff <(grep '^client area' "$frames/linux.log") <(grep '^client area' "$frames/wine.log"); then
  echo "FAIL: the client areas differ" >&2
  exit 1
fi
"$compare" --max-share 0.001 --max-level 1 --max-outliers 29 "$frames/linux" "$frames/wine" "${names[@]}"
