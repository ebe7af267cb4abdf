# A message box mid-game, on a 1024x768 desktop that also offers 640x480,
# under openbox: marble.bmp is taken away while the game plays, and its
# "Could not load Texture" box is drawn in the game's window while the game
# goes on under it: its ticks keep coming (hundreds of them while the box is
# up), and there is one box only. Killed by SIGTERM with the box up, the game
# leaves no process behind and the desktop has the mode it had before. Full
# screen and in a window, the picture under the box is the game's, as it
# was before the box: not black, its craft where it was.
if [[ -z "${XVFB_WM:-}" ]]; then
  XVFB_WM=openbox exec bash "$0" "$@"
fi
source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480

watch=$(cd "$(dirname "$game")" && pwd)/quorvax_commands
work=$(mktemp -d)
trap 'stop_game; rm -rf "$work"' EXIT
cp "$run_dir/red.bmp" "$run_dir/marble.bmp" "$work/"

# Ticks the game must make while the box is up: two seconds' worth at its
# timer's 100 a second; the game that stopped under the box made none.
least_ticks=200

screen_size() { xrandr | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
last_ticks() { sed -n 's/^ticks //p' "$work/report" | tail -1; }
ticks_reached() { (($(last_ticks) >= $1)); }

desktop=$(screen_size)
(cd "$work" && exec "$watch") >"$work/report" 2>&1 &
game_pid=$!
poll 20 grep -qx ready "$work/report" || fail "the game did not start"
sleep 0.5
rm "$work/marble.bmp"
poll 10 grep -q '^box: Could not load Texture' "$work/report" || fail "no box for marble.bmp"
poll 10 shot_shows_box || fail "no box on the screen"
from=$(last_ticks)
poll 20 ticks_reached $((from + least_ticks)) ||
  fail "the ticks stood at $(last_ticks) with the box up, from $from"
shot_shows_box || fail "the box went away by itself"
boxes=$(grep -c '^box: ' "$work/report")
[[ "$boxes" == 1 ]] || fail "$boxes boxes"
echo "with the box up the game ticked on: from $from to $(last_ticks)"

children=$(pgrep -P "$game_pid" | tr '\n' ' ' || true)
kill -TERM "$game_pid"
wait_for_exit 10
[[ "$exit_code" == 143 ]] || fail "exit code $exit_code after SIGTERM"
left_behind() {
  local pid
  for pid in $children; do
    kill -0 "$pid" 2>/dev/null && echo "$pid"
  done
  return 0
}
nothing_left() { [[ -z "$(left_behind)" ]]; }
poll 10 nothing_left || fail "left behind: $(left_behind)"
mode_back() { [[ "$(screen_size)" == "$desktop" ]]; }
poll 10 mode_back || fail "the screen is $(screen_size), not $desktop, after the end"
echo "one box mid-game, the game ticking under it, SIGTERM leaves nothing (processes it had started: ${children:-none}) and $desktop: ok"

# The picture under the box: the window's bottom band, below the box, as
# the frames before the box showed it; the game's view holds still at its
# start, so all but a few of its pixels are the same.
band_differs() {
  local height
  height=$(identify -format '%h' "$1")
  convert "$1" -crop "x$((height / 5))+0+$((height - height / 5))" +repage "$work/band_1.png"
  convert "$2" -crop "x$((height / 5))+0+$((height - height / 5))" +repage "$work/band_2.png"
  compare -metric AE -fuzz 10% "$work/band_1.png" "$work/band_2.png" null: 2>&1 || true
}
for options in "" "--window"; do
  cp "$run_dir/marble.bmp" "$work/"
  (cd "$work" && exec "$game" $options) 2>/dev/null &
  game_pid=$!
  window=$(find_window '^Quorvax$') || fail "${options:-full screen}: no window titled Quorvax"
  sleep 1
  import -window "$window" "$work/before.png"
  rm "$work/marble.bmp"
  shot_with_box() {
    import -window "$window" "$work/under.png"
    box_drawn "$work/under.png"
  }
  poll 10 shot_with_box || fail "${options:-full screen}: no box in the window"
  sleep 0.5
  import -window "$window" "$work/under.png"
  read -r width height < <(identify -format '%w %h\n' "$work/under.png")
  differ=$(band_differs "$work/before.png" "$work/under.png")
  ((differ * 20 < width * (height / 5))) ||
    fail "${options:-full screen}: under the box $differ pixels of the bottom band are not the game's picture"
  kill -TERM "$game_pid"
  wait_for_exit 10
  echo "${options:-full screen}: the game's picture under the box ($differ pixels of ${width}x$((height / 5)) differ)"
done
