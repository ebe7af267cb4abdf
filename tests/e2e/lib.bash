# Shared steps of the end-to-end tests: each runs the real program on a
# virtual display of its own, with the screen size the test needs.
#   source lib.bash GAME RUN_DIR WIDTHxHEIGHT
set -euo pipefail

game=$1
run_dir=$2
screen=$3
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)

# Run the calling script again under its own display.
if [[ -z "${E2E_DISPLAY:-}" ]]; then
  E2E_DISPLAY=$screen exec "$tools/with-xvfb.sh" "$screen" bash "$0" "$game" "$run_dir"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A game left behind by a failed step would outlive its display: whatever
# way the script ends, a game still running is stopped. A script with an
# EXIT trap of its own calls stop_game from it.
game_pid=
stop_game() {
  if [[ -n "$game_pid" ]]; then
    kill -9 "$game_pid" 2>/dev/null || true
  fi
}
trap stop_game EXIT

# start_game: runs the game in the background from its run folder; sets game_pid.
start_game() {
  (cd "$run_dir" && exec "$game") &
  game_pid=$!
}

# visible_windows NAME: prints the ids of the top-level windows titled exactly
# NAME that are mapped. xwininfo, not xdotool: xdotool cannot read a title
# stored as UTF-8, as SDL's message boxes store theirs.
visible_windows() {
  local id
  for id in $(xwininfo -root -children | grep -F " \"$1\": " | awk '{ print $1 }'); do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      echo "$id"
    fi
  done
}

# wait_for_window NAME: prints the id of the first visible window titled
# exactly NAME, waiting up to 10 s for it; fails when none comes.
wait_for_window() {
  local ids
  for _ in $(seq 200); do
    ids=$(visible_windows "$1")
    if [[ -n "$ids" ]]; then
      echo "${ids%%$'\n'*}"
      return
    fi
    sleep 0.05
  done
  return 1
}

# wait_for_exit SECONDS: waits for the game to end and sets exit_code. It must
# run in this shell, not in $(...): only the shell that started the game can
# wait for it.
wait_for_exit() {
  local limit=$1
  for _ in $(seq $((limit * 20))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      exit_code=0
      wait "$game_pid" || exit_code=$?
      game_pid=
      return
    fi
    sleep 0.05
  done
  fail "the game did not end within $limit s"
}

# pixel X Y FILE: the colour of one pixel of a screenshot as "r,g,b" (0-255).
pixel() {
  convert "$3" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
