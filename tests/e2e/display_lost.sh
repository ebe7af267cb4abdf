# The X server going away, at fixed points of the start and in play, under
# every kind of screen: the game ends once, with exit code 1 and one line on
# stderr saying the display was lost, writes no core into its folder, and
# leaves no process behind (its watcher included). The points of the start
# are reached under gdb, stopped at the call that begins them, with the
# server killed there: before the window (SDL_CreateWindow), during the
# context's creation (SDL_GL_CreateContext) and at the first present
# (glXSwapBuffers, of whichever thread presents); "thread-present" stops it
# at the first present of the present thread itself, whose own connection
# then meets the loss as the game's thread sleeps. "play" kills it half a
# second into play, without gdb; "cut" closes only the game's own connection
# (xkill) and leaves the server, which must then have the desktop's mode
# back. How long each took to end after the loss is printed, not judged: a
# game that has not ended after 10 s has hung.
#   case            screen             option           lost at
losses=(
  "scaled-window    1920x1080          -                SDL_CreateWindow"
  "scaled-context   1920x1080          -                SDL_GL_CreateContext"
  "scaled-present   1920x1080          -                glXSwapBuffers"
  "scaled-thread    1920x1080          -                thread-present"
  "scaled-play      1920x1080          -                play"
  "integer-window   3840x2160          --integer-scale  SDL_CreateWindow"
  "integer-context  3840x2160          --integer-scale  SDL_GL_CreateContext"
  "integer-present  3840x2160          --integer-scale  glXSwapBuffers"
  "integer-thread   3840x2160          --integer-scale  thread-present"
  "integer-play     3840x2160          --integer-scale  play"
  "window-window    1920x1080          --window         SDL_CreateWindow"
  "window-context   1920x1080          --window         SDL_GL_CreateContext"
  "window-present   1920x1080          --window         glXSwapBuffers"
  "window-play      1920x1080          --window         play"
  "switch-window    1024x768+640x480   --mode-switch    SDL_CreateWindow"
  "switch-context   1024x768+640x480   --mode-switch    SDL_GL_CreateContext"
  "switch-present   1024x768+640x480   --mode-switch    glXSwapBuffers"
  "switch-play      1024x768+640x480   --mode-switch    play"
  "switch-cut       1024x768+640x480   --mode-switch    cut"
  "small-window     640x480            -                SDL_CreateWindow"
  "small-context    640x480            -                SDL_GL_CreateContext"
  "small-present    640x480            -                glXSwapBuffers"
  "small-play       640x480            -                play"
)

if [[ -z "${E2E_LOSS:-}" ]]; then
  failed=()
  for row in "${losses[@]}"; do
    read -r name screen _ <<<"$row"
    # gdb itself now and then loses a thread that ends as it stops the game
    # ("Couldn't get registers"): such a run says 3, and goes once more.
    for _ in 1 2 3; do
      status=0
      E2E_LOSS=$name E2E_SCREEN=$screen bash "$0" "$@" || status=$?
      ((status == 3)) || break
    done
    ((status == 0)) || failed+=("$name")
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "all ${#losses[@]} display losses: ok"
  exit 0
fi

source "$(dirname "$0")/lib.bash" "$1" "$2" "${E2E_SCREEN}"

for row in "${losses[@]}"; do
  read -r name _ option point <<<"$row"
  [[ "$name" == "$E2E_LOSS" ]] && break
done
options=()
[[ "$option" == - ]] || options=("$option")

# A folder of the game's own, as a player's: a core would be written here
# (where the system writes cores into the working folder at all).
folder=$(mktemp -d)
cp -r "$run_dir"/. "$folder"
errors=$folder.stderr
trace=$folder.gdb
trap 'stop_game; rm -rf "$folder" "$folder".*' EXIT
ulimit -c unlimited 2>/dev/null || true

# Every process under PID, itself left out.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

case $point in
play | cut)
  (cd "$folder" && exec "$game" "${options[@]}" 2>"$errors") &
  game_pid=$!
  wait_for_window Quorvax >/dev/null || fail "$name: no window titled Quorvax"
  sleep 0.5
  if [[ "$option" == --mode-switch ]]; then
    xrandr | grep -q 'current 640 x 480' || fail "$name: the game did not take 640x480"
  fi
  left=$(descendants "$game_pid")
  if [[ "$point" == cut ]]; then
    xkill -id "$(wait_for_window Quorvax)" >/dev/null
  else
    kill -KILL "$XVFB_PID"
  fi
  lost_at=$(now_ms)
  # Looked at every 5 ms, for the time it took; a game still there after
  # 10 s has hung.
  for _ in $(seq 2000); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.005
  done
  ended_at=$(now_ms)
  wait_for_exit 1
  ;;
*)
  # gdb stops the thread that makes the call (only that one: stopping them
  # all, gdb now and then loses one that is ending), where a script of its
  # own kills the server, waits for it to be gone and notes the moment and
  # the processes under gdb; then the thread goes on. The game's own
  # signals pass straight to it.
  cat >"$folder.kill" <<EOF
kill -KILL $XVFB_PID
for _ in \$(seq 200); do
  state=\$(awk '{ print \$3 }' /proc/$XVFB_PID/stat 2>/dev/null) || break
  [ "\$state" = Z ] && break
  sleep 0.01
done
date +%s%N >"$folder.lost"
for pid in \$(pgrep -P \$PPID | grep -vx \$\$); do echo \$pid; pgrep -P \$pid; done >"$folder.left"
EOF
  # The present thread's first present is a GL swap, or on a software
  # renderer the put of its X image, whichever presenter it runs.
  stops=(-ex "break $point")
  [[ "$point" != thread-present ]] ||
    stops=(-ex 'break glXSwapBuffers if $_thread != 1' -ex 'break screenImage_put')
  (cd "$folder" && exec gdb -q -batch -nx \
    -ex 'set breakpoint pending on' -ex 'set confirm off' -ex 'set non-stop on' \
    -ex 'handle all nostop noprint pass' -ex 'handle SIGINT stop print nopass' \
    "${stops[@]}" -ex "run 2>$errors" -ex delete \
    -ex "shell bash $folder.kill" -ex 'continue -a' \
    --args "$game" "${options[@]}" >"$trace" 2>&1 </dev/null) &
  game_pid=$!
  wait_for_exit 40
  ended_at=$(now_ms)
  lost_at=$(($(cat "$folder.lost" 2>/dev/null || echo 0) / 1000000))
  left=$(cat "$folder.left" 2>/dev/null || true)
  gdb_failed() {
    echo "$name: gdb failed: $1: $(grep -v '^\[' "$trace" | tail -3)" >&2
    exit 3
  }
  grep -Eq "Breakpoint [12][,.]" "$trace" || gdb_failed "the game never reached $point"
  code=$(sed -n 's/.*\[Inferior 1 (process [0-9]*) exited with code \([0-9]*\)\].*/\1/p' "$trace")
  if grep -q '\[Inferior 1 (process [0-9]*) exited normally\]' "$trace"; then
    code=0
  fi
  if grep -q 'Program terminated with signal' "$trace"; then
    fail "$name: $(grep 'Program terminated with signal' "$trace")"
  fi
  [[ -n "$code" ]] || gdb_failed "it saw no end of the game"
  exit_code=$((10#$code))
  ;;
esac

[[ "$exit_code" == 1 ]] || fail "$name: exit code $exit_code, not 1; stderr: $(cat "$errors")"
lines=$(wc -l <"$errors")
[[ "$lines" == 1 ]] || fail "$name: $lines lines on stderr: $(cat "$errors")"
grep -q "was lost" "$errors" || fail "$name: stderr says: $(cat "$errors")"
cores=$(find "$folder" -maxdepth 1 -name 'core*' | wc -l)
((cores == 0)) || fail "$name: a core file in the game's folder"
if [[ "$point" == cut ]]; then
  poll 5 bash -c 'xrandr | grep -q "current 1024 x 768"' ||
    fail "$name: the desktop's 1024x768 did not come back: $(xrandr | head -1)"
fi
gone() {
  local pid state
  for pid in $left; do
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null) || continue
    [[ "$state" == Z ]] || return 1
  done
}
poll 2 gone || fail "$name: left behind: $left"
echo "$name: exit code 1, one line, no core, nothing left; ended $((ended_at - lost_at)) ms after the loss: $(cat "$errors")"
