# A box or a dialog up over the game, and the menus by the mouse, as on
# Windows: each sequence of boxes_and_mouse.table played by
# tests/wine/play_keys.sh into a fresh game on a 1024x768 desktop that also
# offers 640x480, under the table's window manager or none. The game's window
# must receive the table's WM_COMMANDs in order, the craft must have gone as
# far as the table says, every box and dialog waited for must have come and
# gone, and the screen must show the game alone at the end: no box, dialog or
# list (a title may be lit under the pointer resting on it). The sequences run side by side, each on a display of
# its own. The Wine test menu_keys_match_windows.sh plays the same table to
# the Windows build.
#   boxes_and_mouse.sh GAME RUN_DIR [NAME...]
here=$(cd "$(dirname "$0")" && pwd)
table=$here/boxes_and_mouse.table
play=$here/../wine/play_keys.sh
if [[ -z "${E2E_ROW:-}" ]]; then
  set -uo pipefail
  game=$1 run_dir=$2
  shift 2
  mapfile -t names < <(if (($#)); then printf '%s\n' "$@"; else awk '!/^#/ && NF { print $1 }' "$table"; fi)
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  failed=()
  running=0
  for name in "${names[@]}"; do
    manager=$(awk -v n="$name" '$1 == n { print $2 }' "$table")
    [[ "$manager" == none ]] && manager=
    E2E_ROW=$name XVFB_WM=$manager E2E_DISPLAY=1024x768+640x480 \
      "$here/../../tools/scripts/with-xvfb.sh" 1024x768+640x480 bash "$0" "$game" "$run_dir" \
      >"$logs/$name" 2>&1 &
    if ((++running == 4)); then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
  for name in "${names[@]}"; do
    cat "$logs/$name"
    grep -q ': ok$' "$logs/$name" || failed+=("$name")
  done
  ((${#failed[@]} == 0)) || { echo "FAIL: ${failed[*]}" >&2; exit 1; }
  echo "all ${#names[@]} sequences with boxes, the About dialog and the mouse: ok"
  exit 0
fi
source "$here/lib.bash" "$1" "$2" 1024x768+640x480

read -r name manager start steps commands forward < <(awk -v n="$E2E_ROW" '$1 == n' "$table")
[[ -n "$name" ]] || fail "no sequence $E2E_ROW in the table"
watch=$(cd "$(dirname "$game")" && pwd)/quorvax_commands
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$run_dir/red.bmp" "$run_dir/marble.bmp" "$work/"

untextured=0
[[ "$start" == untextured ]] && untextured=1
(cd "$work" && PLAY_UNTEXTURED=$untextured PLAY_KEYS=$steps PLAY_SHOT=$work/end.png \
  bash "$play" "$work/report" "$work" "$watch") || true
! grep -q 'never ready' "$work/report" || fail "$name: the game did not start"
if grep -q '^gave up' "$work/report"; then
  fail "$name: $(grep '^gave up' "$work/report" | paste -sd, -)"
fi
got=$(sed -n 's/^command //p' "$work/report" | paste -sd, -)
[[ "${got:--}" == "$commands" ]] || fail "$name: commands ${got:--}, not $commands"
went=$(sed -n 's/^craft [^ ]* [^ ]* //p' "$work/report" | tail -1)
awk -v z="$went" -v f="$forward" 'BEGIN { exit !(z + f == 0) }' ||
  fail "$name: the craft went to z $went, not -$forward"

# The game alone on the screen at the end.
game_screenshot "$work/end640.png" "$work/end.png"
! box_drawn "$work/end640.png" || fail "$name: a box is still drawn"
for title_x in 14 50 105 148; do
  ! popup_shown "$title_x" "$work/end640.png" || fail "$name: a list is still open"
done
[[ "$(pixel 200 5 "$work/end640.png")" == "$MENU_BAR" ]] || fail "$name: no menu bar at the top, a dialog over it?"
echo "$name ($manager, $start: $steps): commands $commands, forward $forward, nothing left up: ok"
