# The X server going away while the game runs full screen: the game ends at
# once with exit code 1, as Xlib ends a client whose display is gone, and
# does not hang in its clean-up on the dead connection.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

start_game
wait_for_window Quorvax >/dev/null || fail "no window titled Quorvax"
sleep 0.5
kill "$XVFB_PID"
wait_for_exit 10
[[ "$exit_code" == 1 ]] || fail "exit code $exit_code"
echo "display lost, game ended with exit code 1: ok"
