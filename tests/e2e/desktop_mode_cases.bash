# What the player does to the desktop while the game holds 640x480 (and, in
# one case, where the default scaled screen lands among monitors), and what
# the desktop must look like after: sourced by desktop_mode_back.sh, one case
# per display of its own, E2E_CASE naming it. Rigs: Xvfb (one output,
# "screen"), Xvfb with two X screens, and Xorg's dummy driver with two
# monitors side by side, DUMMY0 at 0,0 and DUMMY1 to its right
# (tools/scripts/with-xorg-dummy.sh), where a case needs them.
#
# Each case: every copy's exit code, every output's mode and place after the
# end, no process of the game left (watchers included), the display
# answering within a second, and what stderr must say.
#   case            rig                                  exit codes  outputs after                                stderr says
cases=(
  "deleted-exit     xvfb:1024x768+800x600+640x480        0           screen=1024x768+0+0                          is_gone"
  "deleted-TERM     xvfb:1024x768+800x600+640x480        143         screen=1024x768+0+0                          is_gone"
  "deleted-KILL     xvfb:1024x768+800x600+640x480        137         screen=1024x768+0+0                          is_gone"
  "recreated-exit   xvfb:1024x768+800x600+640x480        0           screen=800x600+0+0                           is_gone"
  "gone640-back     xvfb:1024x768+640x480:openbox        0           screen=1024x768+0+0                          no_640x480_mode_any_more"
  "changed-exit     xvfb:1024x768+800x600+640x480:openbox 0          screen=800x600+0+0                           -"
  "changed-KILL     xvfb:1024x768+800x600+640x480:openbox 137        screen=800x600+0+0                           -"
  "second-off       xorg:2:DUMMY0:openbox                0           DUMMY0=1024x768+0+0,DUMMY1=off               -"
  "second-moved     xorg:2:DUMMY0:openbox                0           DUMMY0=1024x768+1024+0,DUMMY1=1024x768+0+0   -"
  "two-copies       xvfb:1024x768+640x480                1,143       screen=1024x768+0+0                          another_copy"
  "second-while-stopped xvfb:1024x768+640x480            0,143       screen=1024x768+0+0                          -"
  "ctrl-z           xvfb:1024x768+640x480                0           screen=1024x768+0+0                          -"
  "primary-right    xorg:2:DUMMY1                        0           DUMMY0=1024x768+0+0,DUMMY1=1024x768+1024+0   -"
  "primary-left     xorg:2:DUMMY0                        143         DUMMY0=1024x768+0+0,DUMMY1=1024x768+1024+0   -"
  "screen-1         xvfb2:1024x768+640x480               143         0:screen=1024x768+0+0,1:screen=1024x768+0+0  -"
  "scaled-monitors  xorg:2:DUMMY0:openbox                0           DUMMY0=1024x768+0+0,DUMMY1=1024x768+1024+0   -"
)

# The options every start of the game in the desktop tests gets, the ways
# out of desktop_mode_back.sh included: the one place to name them.
GAME_ARGS=(--mode-switch)

case_row() {
  local row
  for row in "${cases[@]}"; do
    [[ "${row%% *}" == "$1" ]] && { echo "$row"; return; }
  done
}

# Every case on a display of its own, started by the rig its row names.
run_all_cases() {
  local row name rig failed=() skipped=() status
  for row in "${cases[@]}"; do
    read -r name rig _ <<<"$row"
    status=0
    case $rig in
    xvfb:*)
      IFS=: read -r _ screen manager <<<"$rig"
      E2E_CASE=$name XVFB_WM=${manager:-} "$tools/with-xvfb.sh" "$screen" bash "$script" "$game" \
        "$run_dir" || status=$?
      ;;
    xvfb2:*)
      E2E_CASE=$name bash "$script" "$game" "$run_dir" || status=$?
      ;;
    xorg:*)
      IFS=: read -r _ outputs primary manager <<<"$rig"
      E2E_CASE=$name XORG_PRIMARY=$primary XORG_WM=${manager:-} "$tools/with-xorg-dummy.sh" \
        "$outputs" bash "$script" "$game" "$run_dir" || status=$?
      ;;
    esac
    if ((status == 77)); then
      skipped+=("$name")
    elif ((status != 0)); then
      failed+=("$name")
    fi
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; return 1; }
  if ((${#skipped[@]} > 0)); then
    echo "SKIP: ${skipped[*]}: the rig cannot run here (see above)" >&2
    return 77
  fi
  echo "all ${#cases[@]} desktop cases: ok"
}

# outputs [SCREEN]: every output of the X screen, lit or not, as
# NAME=WIDTHxHEIGHT+X+Y or NAME=off, joined by commas.
outputs() {
  xrandr ${1:+--screen "$1"} | awk '/ (dis)?connected/ {
      g = "off"
      for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$/) { g = $i; break }
      if ($2 == "connected" || g != "off") { printf "%s%s=%s", sep, $1, g; sep = "," }
    }'
}
outputs_are() { [[ "$(outputs "${2:-}")" == "$1" ]]; }

gone() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 0
  [[ -z "$state" || "$state" == Z ]]
}
stopped() { [[ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" == T ]]; }
running() { ! stopped "$1" && ! gone "$1"; }

# start_copy N: copy N of the game (1, 2), its stderr in errors_N, its
# process in copy_N. Started as from a terminal: with every signal at its
# default, not with the ignores a script's background job gets, and as a job
# of its own (set -m), whose process group a stop signal does stop; in the
# script's group, which may have no parent in the session (an orphaned
# group), the kernel would drop it.
start_copy() {
  set -m
  (cd "$run_dir" && exec env --default-signal "$game" "${GAME_ARGS[@]}" 2>"$workdir/errors_$1") &
  printf -v "copy_$1" %s "$!"
  set +m
  [[ "$1" == 1 ]] && game_pid=$copy_1
  return 0
}

# the watchers seen: checked to be gone at the end
watchers=()
note_watcher() {
  local found
  for _ in $(seq 40); do
    found=$(pgrep -P "$1" -f quorvax-desktop-watcher || true)
    [[ -n "$found" ]] && break
    sleep 0.05
  done
  [[ -n "$found" ]] || fail "$E2E_CASE: no watcher started with the mode switch"
  watchers+=("$found")
}

# end_copy N HOW: File > Exit in the window at X,Y (exit:X:Y), the window
# closed by the manager (close), a signal, or nothing (wait) ; then its exit
# code into codes.
codes=()
end_copy() {
  local pid_var="copy_$1" how=$2 code=0
  local pid=${!pid_var}
  case $how in
  exit:*)
    IFS=: read -r _ x y <<<"$how"
    xdotool mousemove $((x + 18)) $((y + 9)) click 1
    sleep 0.3
    xdotool mousemove $((x + 30)) $((y + 32)) click 1
    ;;
  close) wmctrl -c Quorvax ;;
  wait) ;;
  *) kill -s "$how" "$pid" ;;
  esac
  for _ in $(seq 200); do
    gone "$pid" && break
    sleep 0.05
  done
  gone "$pid" || fail "$E2E_CASE: copy $1 did not end within 10 s"
  wait "$pid" || code=$?
  [[ "$1" == 1 ]] && game_pid=
  codes+=("$code")
}

# The game's window, shown: its id.
game_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name '^Quorvax$' 2>/dev/null | head -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.05
  done
  return 1
}

# mode_line NAME: the modeline with-xvfb.sh makes for NAME (WIDTHxHEIGHT_60).
mode_line() {
  local size=${1%_60} width height
  width=${size%x*} height=${size#*x}
  local htotal=$((width + 160)) vtotal=$((height + 20))
  echo "$(awk -v h=$htotal -v v=$vtotal 'BEGIN { printf "%.2f", h * v * 60 / 1e6 }')" \
    "$width" $((width + 16)) $((width + 80)) $htotal "$height" $((height + 3)) $((height + 7)) \
    $vtotal -hsync +vsync
}

# ---- the cases ----

expect_after=
case_deleted() {
  # The player's desktop is in a mode of their own, 800x600_60.
  xrandr --output screen --mode 800x600_60
  poll 5 outputs_are screen=800x600+0+0 || fail "$E2E_CASE: no 800x600 desktop to start from"
  start_copy 1
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the game did not take 640x480"
  note_watcher "$copy_1"
  xrandr --delmode screen 800x600_60
  xrandr --rmmode 800x600_60
  if [[ "$E2E_CASE" == recreated-* ]]; then
    # shellcheck disable=SC2046
    xrandr --newmode 800x600_60 $(mode_line 800x600_60)
    xrandr --addmode screen 800x600_60
  fi
  case $E2E_CASE in
  *-exit) end_copy 1 exit:0:0 ;;
  *-TERM) end_copy 1 TERM ;;
  *-KILL) end_copy 1 KILL ;;
  esac
}

# The first copy started, 640x480 taken (the outputs as TAKEN reads), and its
# window minimised (the outputs as GIVEN reads): the caller's `window` is set
# to the game's window.
#   take_then_minimise TAKEN GIVEN
take_then_minimise() {
  start_copy 1
  poll 10 outputs_are "$1" || fail "$E2E_CASE: the game did not take 640x480: $(outputs)"
  note_watcher "$copy_1"
  window=$(game_window) || fail "$E2E_CASE: no game window"
  xdotool windowminimize "$window"
  poll 5 outputs_are "$2" || fail "$E2E_CASE: minimised, the screen is $(outputs)"
}

case_gone640() {
  local window
  take_then_minimise screen=640x480+0+0 screen=1024x768+0+0
  xrandr --delmode screen 640x480_60
  xdotool windowactivate "$window" 2>/dev/null || true
  poll 5 grep -q "640x480" "$workdir/errors_1" || fail "$E2E_CASE: nothing said on coming back"
  running "$copy_1" || fail "$E2E_CASE: the game ended on coming back"
  outputs_are screen=1024x768+0+0 || fail "$E2E_CASE: back, the screen is $(outputs)"
  end_copy 1 close
}

case_changed() {
  local window
  take_then_minimise screen=640x480+0+0 screen=1024x768+0+0
  xrandr --output screen --mode 800x600_60
  poll 5 outputs_are screen=800x600+0+0 || fail "$E2E_CASE: the player's 800x600 did not take"
  xdotool windowactivate "$window" 2>/dev/null || true
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: back, the screen is $(outputs)"
  sleep 0.5
  case $E2E_CASE in
  *-exit) end_copy 1 exit:0:0 ;;
  *-KILL) end_copy 1 KILL ;;
  esac
}

case_second() {
  local window
  take_then_minimise DUMMY0=640x480+0+0,DUMMY1=1024x768+1024+0 \
    DUMMY0=1024x768+0+0,DUMMY1=1024x768+1024+0
  local taken
  if [[ "$E2E_CASE" == second-off ]]; then
    xrandr --output DUMMY1 --off
    taken=DUMMY0=640x480+0+0,DUMMY1=off
  else
    xrandr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 1024x0
    taken=DUMMY0=1024x768+1024+0,DUMMY1=640x480+0+0
  fi
  xdotool windowactivate "$window" 2>/dev/null || true
  poll 10 outputs_are "$taken" || fail "$E2E_CASE: back, the screen is $(outputs), not $taken"
  sleep 0.5
  end_copy 1 exit:0:0
}

case_two_copies() {
  start_copy 1
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the game did not take 640x480"
  note_watcher "$copy_1"
  sleep 1
  start_copy 2
  # The box is drawn in the second copy's window, over the first's.
  poll 10 shot_shows_box || fail "$E2E_CASE: the second copy showed no box"
  outputs_are screen=640x480+0+0 || fail "$E2E_CASE: with the box up the screen is $(outputs)"
  local window
  window=$(xdotool search --onlyvisible --pid "$copy_2" | head -1)
  [[ -n "$window" ]] || fail "$E2E_CASE: the second copy has no window"
  xdotool windowfocus --sync "$window" key Return
  end_copy 2 wait
  [[ "$(wc -l <"$workdir/errors_2")" == 1 ]] ||
    fail "$E2E_CASE: the second copy said: $(cat "$workdir/errors_2")"
  cat "$workdir/errors_2" >>"$workdir/errors_1"
  outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the first copy lost 640x480: $(outputs)"
  end_copy 1 TERM
}

case_second_while_stopped() {
  start_copy 1
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the game did not take 640x480"
  note_watcher "$copy_1"
  kill -TSTP "$copy_1"
  poll 5 stopped "$copy_1" || fail "$E2E_CASE: the first copy did not stop"
  poll 5 outputs_are screen=1024x768+0+0 || fail "$E2E_CASE: stopped, the screen is $(outputs)"
  start_copy 2
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the second copy did not take 640x480"
  note_watcher "$copy_2"
  sleep 0.5
  end_copy 2 exit:0:0
  poll 5 outputs_are screen=1024x768+0+0 || fail "$E2E_CASE: after the second, $(outputs)"
  kill -CONT "$copy_1"
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: continued, the screen is $(outputs)"
  end_copy 1 TERM
}

case_ctrl_z() {
  start_copy 1
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: the game did not take 640x480"
  note_watcher "$copy_1"
  kill -TSTP "$copy_1"
  poll 5 stopped "$copy_1" || fail "$E2E_CASE: the game did not stop"
  poll 5 outputs_are screen=1024x768+0+0 || fail "$E2E_CASE: stopped, the screen is $(outputs)"
  kill -CONT "$copy_1"
  poll 5 running "$copy_1" || fail "$E2E_CASE: the game did not go on"
  poll 10 outputs_are screen=640x480+0+0 || fail "$E2E_CASE: continued, the screen is $(outputs)"
  sleep 0.5
  end_copy 1 exit:0:0
}

case_primary() {
  local taken at
  if [[ "$E2E_CASE" == primary-right ]]; then
    taken=DUMMY0=1024x768+0+0,DUMMY1=640x480+1024+0 at=exit:1024:0
  else
    taken=DUMMY0=640x480+0+0,DUMMY1=1024x768+1024+0 at=TERM
  fi
  start_copy 1
  poll 10 outputs_are "$taken" || fail "$E2E_CASE: the screen is $(outputs), not $taken"
  note_watcher "$copy_1"
  sleep 0.5
  end_copy 1 "$at"
}

case_screen_1() {
  start_copy 1
  poll 10 outputs_are screen=640x480+0+0 1 || fail "$E2E_CASE: screen 1 is $(outputs 1)"
  outputs_are screen=1024x768+0+0 0 || fail "$E2E_CASE: screen 0 is $(outputs 0)"
  note_watcher "$copy_1"
  end_copy 1 TERM
}

# The default scaled screen on two monitors, no mode switched: the game
# covers one monitor whole and nothing of the other, the monitors' modes and
# places the same throughout and after.
case_scaled_monitors() {
  local window
  GAME_ARGS=()
  xdotool mousemove 300 300
  start_copy 1
  window=$(game_window) || fail "$E2E_CASE: no window"
  poll 10 over_one_monitor "$window" ||
    fail "$E2E_CASE: the window is at $(window_geometry "$window"), not over one monitor"
  sleep 0.5
  outputs_are DUMMY0=1024x768+0+0,DUMMY1=1024x768+1024+0 ||
    fail "$E2E_CASE: the game changed the monitors: $(outputs)"
  over_one_monitor "$window" || fail "$E2E_CASE: the window left its monitor"
  end_copy 1 close
}

over_one_monitor() {
  local at
  at=$(window_geometry "$1")
  [[ "$at" == 1024x768+0+0 || "$at" == 1024x768+1024+0 ]]
}

# window_geometry ID: WIDTHxHEIGHT+X+Y of a window on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { printf "%sx%s+%s+%s", w, h, x, y }'
}
window_at() { [[ "$(window_geometry "$1")" == "$2" ]]; }

# ---- one case, on the display its rig started ----
run_case() {
  local row name rig want_codes want_after said
  row=$(case_row "$E2E_CASE")
  read -r name rig want_codes want_after said <<<"$row"
  workdir=$(mktemp -d)
  trap 'stop_game; [[ -z "${copy_2:-}" ]] || kill -9 "$copy_2" 2>/dev/null || true; rm -rf "$workdir"' EXIT
  case $name in
  deleted-* | recreated-*) case_deleted ;;
  gone640-*) case_gone640 ;;
  changed-*) case_changed ;;
  second-off | second-moved) case_second ;;
  two-copies) case_two_copies ;;
  second-while-stopped) case_second_while_stopped ;;
  ctrl-z) case_ctrl_z ;;
  primary-*) case_primary ;;
  screen-1) case_screen_1 ;;
  scaled-monitors) case_scaled_monitors ;;
  esac

  local got_codes after answered=yes
  got_codes=$(IFS=,; echo "${codes[*]}")
  if [[ "$rig" == xvfb2:* ]]; then
    poll 1 outputs_are "${want_after#*,1:}" 1 || true
    after="0:$(outputs 0),1:$(outputs 1)"
  else
    poll 1 outputs_are "$want_after" || true
    after=$(outputs)
  fi
  timeout 1 xdpyinfo >/dev/null 2>&1 || answered=no
  local left=()
  for pid in "${watchers[@]}"; do
    poll 1 gone "$pid" || left+=("$pid")
  done
  echo "$name: exit $got_codes; after: $after; display answers: $answered;" \
    "stderr: $(tr '\n' '|' <"$workdir/errors_1" | cut -c1-400)"
  [[ "$got_codes" == "$want_codes" ]] || fail "$name: exit codes $got_codes, not $want_codes"
  [[ "$after" == "$want_after" ]] || fail "$name: after the end $after, not $want_after"
  [[ "$answered" == yes ]] || fail "$name: the display did not answer within 1 s"
  ((${#left[@]} == 0)) || fail "$name: processes left behind: ${left[*]}"
  if [[ "$said" != - ]]; then
    grep -q -- "${said//_/ }" "$workdir/errors_1" || fail "$name: stderr does not say \"${said//_/ }\""
  fi
  if grep -q "X error" "$workdir/errors_1"; then
    fail "$name: $(grep "X error" "$workdir/errors_1")"
  fi
  echo "$name: ok"
}
