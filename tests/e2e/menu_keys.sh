# The menu bar from the keyboard, as on Windows: each sequence of
# menu_keys.table played by xdotool into a fresh game on a 1024x768 desktop
# that also offers 640x480, under openbox. The game's window must receive
# the table's WM_COMMANDs in order, the check marks must follow, and the
# screen must show the title lit or the list open that the table says. The
# sequences run each on a display of its own: four at a time, or one after
# another in a part of the table (TEST_PART, parts.bash), the parts side by
# side. The Wine test menu_keys_match_windows.sh plays the same table to the
# Windows build.
#   menu_keys.sh GAME RUN_DIR [NAME...]
here=$(cd "$(dirname "$0")" && pwd)
table=$here/menu_keys.table
if [[ -z "${E2E_ROW:-}" ]]; then
  set -uo pipefail
  source "$here/parts.bash"
  game=$1 run_dir=$2
  shift 2
  mapfile -t names < <(if (($#)); then printf '%s\n' "$@"; else awk '!/^#/ && NF { print $1 }' "$table"; fi)
  keep_part names || exit 1
  at_once=4
  [[ -z "${TEST_PART:-}" ]] || at_once=1
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  failed=()
  running=0
  for name in "${names[@]}"; do
    E2E_ROW=$name XVFB_WM=openbox bash "$0" "$game" "$run_dir" >"$logs/$name" 2>&1 &
    if ((++running == at_once)); then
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
  echo "all ${#names[@]} keyboard sequences: ok"
  exit 0
fi
source "$here/lib.bash" "$1" "$2" 1024x768+640x480

read -r name keys commands checked screen < <(awk -v n="$E2E_ROW" '$1 == n' "$table")
[[ -n "$name" ]] || fail "no sequence $E2E_ROW in the table"
watch=$(cd "$(dirname "$game")" && pwd)/quorvax_commands
report=$(mktemp)
shot=$(mktemp --suffix=.png)
trap 'stop_game; rm -f "$report" "$shot"' EXIT

# The titles' left edges on the bar; a point just inside each, on the bar
# and on a list's rows.
declare -A TITLE_LEFT=([File]=4 [Effects]=40 [View]=95 [Help]=138)

# A few pixels in from the edge: scaled, the titles' text widths round
# differently from 640x480's.
title_lit() { [[ "$(pixel $((TITLE_LEFT[$1] + 5)) 1 "$shot")" == "$MENU_TITLE_LIT" ]]; }

screen_shows() {
  local title
  case "$1" in
  none)
    for title in "${!TITLE_LEFT[@]}"; do
      ! title_lit "$title" || return 1
      ! popup_shown $((TITLE_LEFT[$title] + 10)) "$shot" || return 1
    done
    ;;
  lit:*)
    title=${1#lit:}
    title_lit "$title" || return 1
    ! popup_shown $((TITLE_LEFT[$title] + 10)) "$shot"
    ;;
  open:Window:Close)
    # Close lit, below the separator's line across the list.
    popup_shown 8 "$shot" && item_lit 5 "$MENU_WINDOW_CLOSE" "$shot" &&
      [[ "$(pixel 40 "$MENU_WINDOW_SEPARATOR" "$shot")" == "$MENU_SEPARATOR" ]]
    ;;
  open:Window:*)
    # The window menu's list at the bar's left end; no title lit.
    for title in "${!TITLE_LEFT[@]}"; do
      ! title_lit "$title" || return 1
    done
    popup_shown 8 "$shot" && item_lit 5 "${MENU_ROWS[${1##*:}]}" "$shot"
    ;;
  open:*)
    IFS=: read -r _ title row <<<"$1"
    title_lit "$title" && popup_shown $((TITLE_LEFT[$title] + 10)) "$shot" &&
      item_lit $((TITLE_LEFT[$title] + 5)) "${MENU_ROWS[$row]}" "$shot"
    ;;
  esac
}

(cd "$run_dir" && exec "$watch") >"$report" 2>&1 &
game_pid=$!
poll 20 grep -qx ready "$report" || fail "$name: the game did not start"
sleep 0.5  # its first frames, and the window manager's focus
xdotool key --delay 150 ${keys//,/ }
sleep 0.8
got=$(sed -n 's/^command //p' "$report" | paste -sd, -)
[[ "${got:--}" == "$commands" ]] || fail "$name: commands ${got:--}, not $commands"
if [[ "$screen" == ended ]]; then
  wait_for_exit 10
  [[ "$exit_code" == 0 ]] || fail "$name: exit code $exit_code"
else
  seen_checked=$(grep '^checked' "$report" | tail -1 | sed 's/^checked *//; s/ /,/g')
  [[ "${seen_checked:--}" == "$checked" ]] || fail "$name: checked ${seen_checked:--}, not $checked"
  game_screenshot "$shot"
  screen_shows "$screen" || fail "$name: the screen does not show $screen"
fi
echo "$name (${keys}): commands $commands, checked $checked, screen $screen: ok"
