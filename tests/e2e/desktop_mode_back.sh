# On a 1024x768 desktop that also offers 640x480: the game switches to
# 640x480, and however it ends the screen is 1024x768 again within a second,
# with no process of the game left, its watcher included. The game gives the
# mode back itself wherever it comes back to its queue after the handler:
# at its end, after a signal sent from outside, and when its X connection is
# cut (its mode's own connection is still there). After a fault, whose code
# cannot go on, and after SIGKILL, the watcher does, and says so on stderr.
#   way       how the game is ended              exit code  mode given back by
ways=(
  "exit       File > Exit, with the mouse        0          game"
  "close      the window manager closes it       0          game"
  "cut        its X connection is cut (xkill)    1          game"
  "INT        SIGINT                             130        game"
  "TERM       SIGTERM                            143        game"
  "TERM-early SIGTERM as the screen turns 640x480 143        game"
  "HUP        SIGHUP                             129        game"
  "QUIT       SIGQUIT                            131        game"
  "SEGV       SIGSEGV                            139        watcher"
  "ABRT       SIGABRT                            134        watcher"
  "BUS        SIGBUS                             135        watcher"
  "FPE        SIGFPE                             136        watcher"
  "KILL       SIGKILL                            137        watcher"
)

script=$0
tools=$(cd "$(dirname "$0")/../../tools/scripts" && pwd)
# Then what the player does to the desktop meanwhile, a table of its own.
source "$(dirname "$0")/desktop_mode_cases.bash"

# Each way and each case on a display of its own: this script runs itself
# once per row.
if [[ -z "${E2E_WAY:-}${E2E_CASE:-}" ]]; then
  game=$1 run_dir=$2
  failed=()
  for row in "${ways[@]}"; do
    way=${row%% *}
    manager=
    [[ "$way" == close ]] && manager=openbox
    E2E_WAY=$way XVFB_WM=$manager bash "$0" "$@" || failed+=("$way")
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "desktop mode back after all ${#ways[@]} ways out: ok"
  run_all_cases
  exit
fi

if [[ -n "${E2E_CASE:-}" ]]; then
  if [[ "$(case_row "$E2E_CASE" | awk '{ print $2 }')" == xvfb2:* && -z "${E2E_DISPLAY:-}" ]]; then
    # Two X screens on one server, the second offering 640x480 too; the game
    # is started on the second.
    exec {numberfd}<> <(:)
    Xvfb -displayfd "$numberfd" -screen 0 1024x768x24 -screen 1 1024x768x24 -nolisten tcp \
      -noreset >/dev/null 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null; wait 2>/dev/null' EXIT
    read -r -t 10 -u "$numberfd" number || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$number.1"
    # shellcheck disable=SC2046
    xrandr --screen 1 --newmode 640x480_60 $(mode_line 640x480_60)
    xrandr --screen 1 --addmode screen 640x480_60
    E2E_DISPLAY=two-screens bash "$0" "$@"
    exit
  fi
  E2E_DISPLAY=${E2E_DISPLAY:-case} source "$(dirname "$0")/lib.bash" "$1" "$2" -
  run_case
  exit
fi

source "$(dirname "$0")/lib.bash" "$1" "$2" 1024x768+640x480
ulimit -c 0  # the signals that dump core need not leave one in the run folder

for row in "${ways[@]}"; do
  read -r name rest <<<"$row"
  [[ "$name" == "$E2E_WAY" ]] && break
done
read -r -a fields <<<"$row"
restorer=${fields[-1]}
expected_code=${fields[-2]}

screen_size() {
  xrandr | sed -n 's/.*current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'
}

# poll TENTHS COMMAND...: runs COMMAND every 0.05 s until it succeeds, for
# TENTHS tenths of a second at most.
poll() {
  local tries=$(($1 * 2))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
screen_is() { [[ "$(screen_size)" == "$1" ]]; }
# Ended: no such process, or one that has exited and waits for whoever
# inherited it (here, init) to collect its status.
gone() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
  [[ -z "$state" || "$state" == Z ]]
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

errors=$(mktemp)
trap 'stop_game; rm -f "$errors"' EXIT

# A game started in the background of a script has SIGINT and SIGQUIT
# ignored, and keeps them so: started as from a terminal instead.
(cd "$run_dir" && exec env --default-signal "$game" "${GAME_ARGS[@]}" 2>"$errors") &
game_pid=$!
poll 100 screen_is 640x480 || fail "$E2E_WAY: the screen is $(screen_size), not 640x480"

watcher=$(pgrep -P "$game_pid" || true)
# TERM-early: the signal lands while the game may still be inside its start
# and its first X requests in the mode, where a handler that made X requests
# itself could wait for ever (and the alarm would end the game, exit 142).
if [[ "$E2E_WAY" != TERM-early ]]; then
  [[ -n "$watcher" ]] || fail "$E2E_WAY: no watcher started with the mode switch"
  ticks=$(cpu_ticks "$watcher")
  sleep 1
  [[ "$(cpu_ticks "$watcher")" == "$ticks" ]] || fail "$E2E_WAY: the watcher used the CPU"
fi

case "$E2E_WAY" in
exit)
  xdotool mousemove 18 9 click 1
  sleep 0.3
  xdotool mousemove 30 32 click 1
  ;;
close) wmctrl -c Quorvax ;;
cut) xkill -id "$(wait_for_window Quorvax)" >/dev/null ;;
TERM-early) kill -s TERM "$game_pid" ;;
*) kill -s "$E2E_WAY" "$game_pid" ;;
esac
wait_for_exit 10
[[ "$exit_code" == "$expected_code" ]] || fail "$E2E_WAY: exit code $exit_code, not $expected_code"

poll 10 screen_is 1024x768 || fail "$E2E_WAY: the screen is $(screen_size) a second after the end"
poll 10 gone "$watcher" || fail "$E2E_WAY: the watcher is still running a second after the end"
if grep -q "quorvax-desktop-watcher: the game ended without" "$errors"; then
  [[ "$restorer" == watcher ]] || fail "$E2E_WAY: the game did not give the mode back itself"
else
  [[ "$restorer" == game ]] || fail "$E2E_WAY: the watcher did not say it gave the mode back"
fi
if grep -q "X error" "$errors"; then
  fail "$E2E_WAY: $(grep "X error" "$errors")"
fi
echo "$E2E_WAY: exit code $exit_code, 1024x768 again, given back by the $restorer: ok"
