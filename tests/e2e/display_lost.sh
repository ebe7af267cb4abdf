# The X server going away while the game runs full screen: the game ends at
# once with exit code 1, as Xlib ends a client whose display is gone, and
# does not hang in its clean-up on the dead connection; its watcher, with no
# display left to give a mode back to, ends with it.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

start_game --mode-switch
wait_for_window Quorvax >/dev/null || fail "no window titled Quorvax"
sleep 0.5
watcher=$(pgrep -P "$game_pid") || fail "no watcher started with the mode switch"
kill "$XVFB_PID"
wait_for_exit 10
[[ "$exit_code" == 1 ]] || fail "exit code $exit_code"
for _ in $(seq 20); do
  state=$(awk '{ print $3 }' "/proc/$watcher/stat" 2>/dev/null) || break
  [[ "$state" == Z ]] && break
  sleep 0.05
done
[[ -z "${state:-}" || "$state" == Z ]] || fail "the watcher outlived the game by a second"
echo "display lost, game ended with exit code 1, its watcher too: ok"
