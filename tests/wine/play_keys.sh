#!/usr/bin/env bash
# play_keys.sh OUT DIR PROGRAM [ARG...]: on the display it is given (with its
# window manager, or none), runs PROGRAM (quorvax_commands, ours or Windows'
# under wine) in DIR and, once it reports ready, does what PLAY_KEYS says,
# then leaves the program's report in OUT. PLAY_KEYS is "box": marble.bmp is
# taken away from DIR mid-game, and the ticks are watched while its box is
# up; or steps, comma-separated, each a key (xdotool's names, one press and
# release) or one of:
#   untexture       marble.bmp taken away, and its box waited for
#   box-up, box-gone, about-up, about-gone
#                   the report waited for until it says so (up to 5 s)
#   click:X:Y       a click of the left button at X, Y of the game's 640x480
#                   screen, wherever that is shown (Windows' mode switch
#                   makes the screen 640x480; ours may show it scaled)
#   press:X:Y, move:X:Y, release:X:Y
#                   the pointer taken there, and the button pressed or let go
# A step that waits and finds nothing leaves "gave up waiting for STEP" in
# the report, and the steps go on.
# PLAY_UNTEXTURED=1 starts the program without marble.bmp (its box comes
# before the first frame). PLAY_SHOT names a file for a screenshot of the
# whole screen after the steps. The program is stopped at the end.
set -uo pipefail
out=$1 dir=$2
shift 2
: >"$out"
[[ "${PLAY_UNTEXTURED:-}" != 1 ]] || rm -f "$dir/marble.bmp"
"$@" >>"$out" 2>/dev/null </dev/null &  # appending, as this script's own lines do
program=$!
said() { tr -d '\r' <"$out" | grep -Eq "$1"; }
ready() { said '^ready$'; }
for _ in $(seq 300); do
  ready && break
  sleep 0.1
done
ready || { echo "never ready" >>"$out"; kill "$program" 2>/dev/null; exit 1; }
sleep 0.5  # the first frames, and the window manager's focus
last_ticks() { tr -d '\r' <"$out" | sed -n 's/^ticks //p' | tail -1; }

# at X Y: where the point X, Y of the game's screen is on the screen: the
# largest 4:3 rectangle in its middle, as "X Y" for xdotool.
at() {
  local width height scale_x1000
  read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
  if ((width * 480 > height * 640)); then
    scale_x1000=$((height * 1000 / 480))
  else
    scale_x1000=$((width * 1000 / 640))
  fi
  echo "$(((width - 640 * scale_x1000 / 1000) / 2 + $1 * scale_x1000 / 1000))" \
    "$(((height - 480 * scale_x1000 / 1000) / 2 + $2 * scale_x1000 / 1000))"
}

# await STEP PATTERN: the report's last line about boxes (or About) matches.
await() {
  local kind=${2%% *}
  for _ in $(seq 50); do
    [[ "$(tr -d '\r' <"$out" | grep -E "^$kind " | tail -1)" =~ $2 ]] && return
    sleep 0.1
  done
  echo "gave up waiting for $1" >>"$out"
}

if [[ "$PLAY_KEYS" == box ]]; then
  rm "$dir/marble.bmp"
  for _ in $(seq 100); do
    eval "$PLAY_BOX_SEEN" && break
    sleep 0.1
  done
  if eval "$PLAY_BOX_SEEN"; then
    from=$(last_ticks)
    echo "box up at tick $from" >>"$out"
    sleep 3
    eval "$PLAY_BOX_SEEN" && echo "box still up at tick $(last_ticks)" >>"$out"
    echo "boxes: $(eval "$PLAY_BOX_COUNT")" >>"$out"
  fi
else
  IFS=, read -r -a steps <<<"$PLAY_KEYS"
  for step in "${steps[@]}"; do
    IFS=: read -r what x y <<<"$step"
    case $what in
    untexture)
      rm "$dir/marble.bmp"
      await "$step" '^box at'
      ;;
    box-up) await "$step" '^box at' ;;
    box-gone) await "$step" '^box gone' ;;
    about-up) await "$step" '^about at' ;;
    about-gone) await "$step" '^about gone' ;;
    click) xdotool mousemove $(at "$x" "$y") click 1 ;;
    press) xdotool mousemove $(at "$x" "$y") mousedown 1 ;;
    move) xdotool mousemove $(at "$x" "$y") ;;
    release) xdotool mousemove $(at "$x" "$y") mouseup 1 ;;
    *) xdotool key "$step" ;;
    esac
    sleep 0.15  # a frame or more: the menu takes one click a frame
  done
  sleep 0.7  # the commands come within a frame or two
fi
[[ -z "${PLAY_SHOT:-}" ]] || import -window root "$PLAY_SHOT"
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit 0
