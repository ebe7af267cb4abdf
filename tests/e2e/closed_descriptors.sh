# Started with some of descriptors 0-2 closed, as some launchers start
# programs: the game finds each of them open on /dev/null (none of them an X
# connection or another file of its own), switches the mode, and File > Exit
# ends it with exit code 0 and the desktop's mode back. Its watcher, started
# with standard error closed and the game then killed, gives the mode back
# all the same.
source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480

#   case    descriptors closed (the redirections are in the case below)
cases=(
  "all      0 1 2"
  "output   1 2"
  "error    2"
  "input    0"
)

screen_size() {
  xrandr | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'
}
screen_is() { [[ "$(screen_size)" == "$1" ]]; }

work=$(mktemp -d)
trap 'stop_game; rm -rf "$work"' EXIT

for row in "${cases[@]}"; do
  read -r name closed <<<"$row"
  (
    cd "$run_dir"
    case $name in
    all) exec "$game" --mode-switch <&- >&- 2>&- ;;
    output) exec "$game" --mode-switch >&- 2>&- ;;
    error) exec "$game" --mode-switch 2>&- ;;
    input) exec "$game" --mode-switch <&- ;;
    esac
  ) &
  game_pid=$!
  poll 10 screen_is 640x480 || fail "$name: the screen is $(screen_size), not 640x480"
  watcher=$(pgrep -P "$game_pid") || fail "$name: no watcher started with the mode switch"
  for fd in $closed; do
    target=$(readlink "/proc/$game_pid/fd/$fd" || echo closed)
    [[ "$target" == /dev/null ]] || fail "$name: the game's descriptor $fd is $target"
    if ((fd > 0)); then
      target=$(readlink "/proc/$watcher/fd/$fd" || echo closed)
      [[ "$target" == /dev/null ]] || fail "$name: the watcher's descriptor $fd is $target"
    fi
  done
  xdotool mousemove "$MENU_FILE" 9 click 1
  sleep 0.3
  xdotool mousemove 30 "${MENU_ROWS[0]}" click 1
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "$name: exit code $exit_code"
  poll 2 screen_is 1024x768 || fail "$name: the screen is $(screen_size) after the end"
  echo "$name ($closed closed): on /dev/null, File > Exit ended the game: ok"
done

# The watcher itself, started with standard error closed: the game is a copy
# whose watcher beside it is a script that closes descriptor 2 and runs the
# real one. Killed, the game cannot give the mode back; the watcher does, and
# says so on a descriptor that must not be its X connection.
mkdir "$work/bin"
cp "$game" "$work/bin/quorvax"
cat >"$work/bin/quorvax-desktop-watcher" <<EOF
#!/bin/sh
exec "$(dirname "$game")/quorvax-desktop-watcher" 2>&-
EOF
chmod +x "$work/bin/quorvax-desktop-watcher"
(cd "$run_dir" && exec "$work/bin/quorvax" --mode-switch 2>"$work/errors") &
game_pid=$!
poll 10 screen_is 640x480 || fail "watcher: the screen is $(screen_size), not 640x480"
watcher=$(pgrep -P "$game_pid") || fail "watcher: none started with the mode switch"
poll 2 test "$(readlink "/proc/$watcher/exe")" -ef "$(dirname "$game")/quorvax-desktop-watcher" ||
  fail "watcher: the real watcher did not start"
[[ "$(readlink "/proc/$watcher/fd/2")" == /dev/null ]] ||
  fail "watcher: its descriptor 2 is $(readlink "/proc/$watcher/fd/2" || echo closed)"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
poll 2 screen_is 1024x768 || fail "watcher: the screen is $(screen_size) after the game was killed"
echo "watcher with descriptor 2 closed: on /dev/null, gave the mode back: ok"
