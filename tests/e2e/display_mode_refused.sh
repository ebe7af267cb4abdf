# On a screen that has no 640x480 mode: exactly one box "DirectDraw Error"
# appears over the window, and after OK the program ends with exit code 0.
source "$(dirname "$0")/lib.bash" "$1" "$2" 800x600

start_game
wait_for_window Quorvax >/dev/null || fail "no window titled Quorvax"
box=$(wait_for_window "DirectDraw Error") || fail "no box titled DirectDraw Error"
[[ -n "$box" ]] || fail "no box titled DirectDraw Error"
sleep 0.3
count=$(visible_windows "DirectDraw Error" | wc -l)
[[ "$count" == 1 ]] || fail "$count boxes"

xdotool windowfocus --sync "$box" key Return
wait_for_exit 10
[[ "$exit_code" == 0 ]] || fail "exit code $exit_code"
echo "one DirectDraw Error box, then exit code 0: ok"
