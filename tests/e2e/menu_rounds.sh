# Return and access letters choose whatever the key's hold time, round after
# round, on a 1024x768 desktop that also offers 640x480, under openbox. Ten
# rounds of each way to toggle Z Buffer, with the key tapped, held 60 ms and
# held 400 ms:
#   click   a click on Effects, Down, then Return
#   letter  Alt+E, then Z
# After every round the game has received Z Buffer's command once more, the
# list is closed and the check mark has flipped. Each way runs in a game and
# on a display of its own, side by side.
if [[ -z "${E2E_WAY:-}" ]]; then
  status=0
  E2E_WAY=click XVFB_WM=openbox bash "$0" "$@" &
  click=$!
  E2E_WAY=letter XVFB_WM=openbox bash "$0" "$@" || status=1
  wait "$click" || status=1
  exit $status
fi
source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480

watch=$(cd "$(dirname "$game")" && pwd)/quorvax_commands
report=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'stop_game; rm -f "$report" "$shot"' EXIT
Z_BUFFER=40007
EFFECTS_LEFT=40

commands_seen() { grep -c "^command $Z_BUFFER$" "$report" || true; }
commands_reach() { (($(commands_seen) >= $1)); }
checked_is() { [[ "$(grep '^checked' "$report" | tail -1)" == "$1" ]]; }
list_closed() {
  game_screenshot "$shot"
  ! popup_shown $((EFFECTS_LEFT + 10)) "$shot"
}
list_open() {
  game_screenshot "$shot"
  popup_shown $((EFFECTS_LEFT + 10)) "$shot"
}

# press KEY MS: the key down, held MS milliseconds (0: tapped), and up.
press() {
  if [[ "$2" == 0 ]]; then
    xdotool key "$1"
  else
    xdotool keydown "$1" sleep "0.$(printf '%03d' "$2")" keyup "$1"
  fi
}

(cd "$run_dir" && exec "$watch") >"$report" 2>&1 &
game_pid=$!
poll 20 grep -qx ready "$report" || fail "$E2E_WAY: the game did not start"
sleep 0.5
round=0
wrong=()
for hold in 0 60 400; do
  for _ in $(seq 10); do
    round=$((round + 1))
    if [[ "$E2E_WAY" == click ]]; then
      xdotool mousemove $(game_point 66 9) click 1
      poll 5 list_open || { wrong+=("$round (hold $hold ms): Effects did not open"); continue; }
      xdotool key Down
      press Return "$hold"
    else
      xdotool key alt+e
      press z "$hold"
    fi
    want="checked"
    ((round % 2 == 1)) && want="checked $Z_BUFFER"
    if ! poll 5 commands_reach "$round"; then
      wrong+=("$round (hold $hold ms): no command")
    elif ! poll 5 list_closed; then
      wrong+=("$round (hold $hold ms): the list stayed open")
    elif ! poll 5 checked_is "$want"; then
      wrong+=("$round (hold $hold ms): $(grep '^checked' "$report" | tail -1), not $want")
    fi
    # The round's state, whatever it was, is left for the next: the
    # rounds' commands are counted from the start.
    sleep 0.2
  done
done
sleep 0.5
seen=$(commands_seen)
((seen == round)) || wrong+=("$seen commands for $round rounds")
((${#wrong[@]} == 0)) || fail "$E2E_WAY: wrong rounds: $(printf '%s; ' "${wrong[@]}")"
echo "$E2E_WAY: $round rounds (tapped, held 60 ms and 400 ms), all right: ok"
