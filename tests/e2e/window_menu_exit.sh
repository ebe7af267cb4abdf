# On a 640x480 screen: the window opens titled "Quorvax" at 640x480 with its
# menu bar, the display mode switch succeeds (no "DirectDraw Error" box), and
# File > Exit ends the program with exit code 0.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

start_game
window=$(wait_for_window Quorvax) || fail "no window titled Quorvax"
[[ -n "$window" ]] || fail "no window titled Quorvax"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH" == 640 && "$HEIGHT" == 480 ]] || fail "window is ${WIDTH}x${HEIGHT}"

sleep 0.5
[[ -z "$(visible_windows "DirectDraw Error")" ]] || fail "the display mode switch failed"
shot=$(mktemp --suffix=.png)
import -window root "$shot"
# The menu bar is drawn over the top rows; below it the game clears to black.
menu=$(pixel 320 6 "$shot")
rm -f "$shot"
[[ "$menu" != "0,0,0" ]] || fail "no menu bar at the top of the window"

xdotool mousemove 18 9 click 1
sleep 0.3
xdotool mousemove 30 32 click 1
wait_for_exit 10
[[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
echo "window, menu bar and File > Exit: ok"
