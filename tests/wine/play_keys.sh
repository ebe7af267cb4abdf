#!/usr/bin/env bash
# play_keys.sh OUT DIR PROGRAM [ARG...]: on the display it is given (with its
# window manager), runs PROGRAM (quorvax_commands, ours or Windows' under
# wine) in DIR and, once it reports ready, does what PLAY_KEYS says, then
# leaves the program's report in OUT. PLAY_KEYS is xdotool's key names,
# comma-separated, or "box": marble.bmp is taken away from DIR mid-game, and
# the ticks are watched while its box is up (PLAY_BOX_SEEN names a command
# that succeeds once the box is up).
set -uo pipefail
out=$1 dir=$2
shift 2
: >"$out"
"$@" >>"$out" 2>/dev/null </dev/null &  # appending, as this script's own lines do
program=$!
ready() { tr -d '\r' <"$out" | grep -qx ready; }
for _ in $(seq 300); do
  ready && break
  sleep 0.1
done
ready || { echo "never ready" >>"$out"; kill "$program" 2>/dev/null; exit 1; }
sleep 0.5  # the first frames, and the window manager's focus
last_ticks() { tr -d '\r' <"$out" | sed -n 's/^ticks //p' | tail -1; }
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
  xdotool key --delay 150 ${PLAY_KEYS//,/ }
  sleep 0.7  # the commands come within a frame or two
fi
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit 0
