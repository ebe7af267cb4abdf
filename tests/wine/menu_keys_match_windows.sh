#!/usr/bin/env bash
# menu_keys_match_windows.sh COMMANDS RUN_DIR WINDOWS_BUILD: Wine as the
# witness of Windows' menus, boxes and dialogs. quorvax_commands, ours and
# built for Windows, each on a 1024x768 desktop that also offers 640x480
# under openbox, is played by xdotool:
# - every key sequence of tests/e2e/menu_keys.table: both sides must report
#   the table's WM_COMMANDs, in the same order;
# - every sequence of tests/e2e/boxes_and_mouse.table (a box or the About
#   dialog up, closed by Alt+F4, Escape or Return, under openbox and with no
#   window manager; the menus by the mouse): both sides must report the
#   table's WM_COMMANDs and the craft where the table puts it, the same keys
#   handed to the game's window, and every box and dialog waited for come and
#   gone; a box mid-game must stand in the middle of the screen on both, and
#   the About dialog where Windows' does;
# - Alt+H, A: the About dialog's frame stands at the same place from the top-
#   left of the window's client area on both sides;
# - marble.bmp taken away mid-game: one box, and the game ticking on under it
#   (hundreds of ticks while it is up) on both sides.
# These are the rows of one list, which TEST_PART cuts into parts
# (tests/e2e/parts.bash): each part plays in a Wine prefix of its own, the
# parts side by side.
source "$(dirname "$0")/wine_lib.bash" "$3"
ours=$(realpath "$1")
run_dir=$(realpath "$2")
trap stop_wine EXIT
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
table=$e2e/menu_keys.table
table2=$e2e/boxes_and_mouse.table
source "$e2e/parts.bash"
mapfile -t rows < <(awk '!/^#/ && NF { print "keys", $1, $2, $3 }' "$table"
  awk '!/^#/ && NF { print "boxes", $1, $2, $3, $4, $5, $6 }' "$table2")
rows+=(about box)
keep_part rows
own_prefix "menu-keys${TEST_PART:+-${TEST_PART%/*}}"
play=$(cd "$(dirname "$0")" && pwd)/play_keys.sh
work=$(mktemp -d)
trap 'stop_wine; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# on_desktop COMMAND...: on a display of its own, as a player's desktop,
# under openbox or the manager PLAY_MANAGER names ("none": no manager).
on_desktop() {
  local manager=${PLAY_MANAGER:-openbox}
  [[ "$manager" != none ]] || manager=
  XVFB_WM=$manager "$tools/with-xvfb.sh" 1024x768+640x480 "$@"
}

# play SIDE NAME KEYS: the report of one side's game, in $work/SIDE-NAME.
play() {
  local side=$1 name=$2 dir=$work/$1-$2.run
  mkdir -p "$dir"
  if [[ "$side" == ours ]]; then
    cp "$run_dir/red.bmp" "$run_dir/marble.bmp" "$dir/"
    (cd "$dir" && PLAY_KEYS=$3 on_desktop "$play" "$work/$side-$name" "$dir" "$ours")
  else
    cp "$windows_build/run/red.bmp" "$windows_build/run/marble.bmp" "$dir/"
    (cd "$dir" && PLAY_KEYS=$3 on_desktop bash -c \
      '"$@"; status=$?; wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; exit $status' \
      play "$play" "$work/$side-$name" "$dir" wine "$windows_build/quorvax_commands.exe")
  fi
}

report() { tr -d '\r' <"$work/$1-$2"; }
commands_of() { report "$1" "$2" | sed -n 's/^command //p' | paste -sd, -; }

# A key sequence: ours runs beside Windows', which run one after another.
play_keys() {
  local name=$1 keys=$2 commands=$3 ours_got windows_got
  play ours "$name" "$keys" &
  play windows "$name" "$keys"
  wait
  ours_got=$(commands_of ours "$name")
  windows_got=$(commands_of windows "$name")
  echo "$name ($keys): Windows ${windows_got:--}, ours ${ours_got:--}, table $commands"
  [[ "${windows_got:--}" == "$commands" ]] || fail "$name: Windows received ${windows_got:--}, not $commands"
  [[ "${ours_got:--}" == "${windows_got:--}" ]] || fail "$name: ours received ${ours_got:--}, Windows ${windows_got:--}"
}

# The boxes, the About dialog and the mouse: ours beside Windows' again.
lines_of() { report "$1" "$2" | grep -E "^$3" || true; }
# centre SIDE NAME: the middle of the first box's frame, as "X Y".
centre() {
  report "$1" "$2" | sed -n 's/^box at \([-0-9]*\),\([-0-9]*\) \([-0-9]*\),\([-0-9]*\)$/\1 \2 \3 \4/p' |
    head -1 | awk '{ print ($1 + $3) / 2, ($2 + $4) / 2 }'
}
play_boxes() {
  local name=$1 manager=$2 start=$3 steps=$4 commands=$5 forward=$6
  local untextured=0 side got gave_up ours_keys windows_keys ours_craft windows_craft
  local ours_about windows_about ours_boxes windows_boxes x y
  [[ "$start" == untextured ]] && untextured=1
  PLAY_MANAGER=$manager PLAY_UNTEXTURED=$untextured play ours "$name" "$steps" &
  PLAY_MANAGER=$manager PLAY_UNTEXTURED=$untextured play windows "$name" "$steps"
  wait
  for side in windows ours; do
    got=$(commands_of $side "$name")
    [[ "${got:--}" == "$commands" ]] || fail "$name: $side received ${got:--}, not $commands"
    gave_up=$(lines_of $side "$name" 'gave up|never ready' | paste -sd, -)
    [[ -z "$gave_up" ]] || fail "$name: $side: $gave_up"
  done
  ours_keys=$(lines_of ours "$name" key | paste -sd, -)
  windows_keys=$(lines_of windows "$name" key | paste -sd, -)
  [[ "$ours_keys" == "$windows_keys" ]] ||
    fail "$name: the game's window was handed ${ours_keys:-no keys} on ours, ${windows_keys:-none} on Windows"
  ours_craft=$(lines_of ours "$name" craft | tail -1)
  windows_craft=$(lines_of windows "$name" craft | tail -1)
  [[ "$ours_craft" == "$windows_craft" ]] && awk -v z="${windows_craft##* }" -v f="$forward" 'BEGIN { exit !(z + f == 0) }' ||
    fail "$name: the craft at ${ours_craft#craft } on ours, ${windows_craft#craft } on Windows, forward $forward"
  ours_about=$(lines_of ours "$name" about | paste -sd, -)
  windows_about=$(lines_of windows "$name" about | paste -sd, -)
  [[ "$ours_about" == "$windows_about" ]] ||
    fail "$name: About ${ours_about:-never up} on ours, ${windows_about:-never up} on Windows"
  ours_boxes=$(lines_of ours "$name" 'box at' | wc -l)
  windows_boxes=$(lines_of windows "$name" 'box at' | wc -l)
  ((ours_boxes == windows_boxes)) || fail "$name: $ours_boxes box(es) on ours, $windows_boxes on Windows"
  # Mid-game a box stands in the middle of the game's 640x480 screen on both
  # sides. At the start Windows' comes before the game's mode and stands in
  # the middle of the 1024x768 desktop, where ours can only be drawn in the
  # middle of the game's window, not yet full screen: that is not compared.
  if [[ "$start" == textured ]] && ((windows_boxes > 0)); then
    for side in ours windows; do
      read -r x y <<<"$(centre $side "$name")"
      awk -v x="$x" -v y="$y" 'BEGIN { exit !((x - 320) ^ 2 <= 4 && (y - 240) ^ 2 <= 4) }' ||
        fail "$name: $side's box's middle at $x,$y, not 320,240"
    done
  fi
  echo "$name ($manager, $start: $steps): Windows $(commands_of windows "$name" | sed 's/^$/-/'), keys ${windows_keys:-none}, ${windows_craft:-no craft}; ours alike"
}

# The About dialog's place, from its frame's top-left to the client area's.
play_about() {
  local ours_at windows_at
  play ours about alt+h,a &
  play windows about alt+h,a
  wait
  ours_at=$(report ours about | sed -n 's/^about at //p' | head -1)
  windows_at=$(report windows about | sed -n 's/^about at //p' | head -1)
  echo "About dialog's frame from the client area's top-left: Windows ${windows_at:-none}, ours ${ours_at:-none}"
  [[ -n "$windows_at" ]] || fail "the About dialog did not open under Wine"
  [[ "$ours_at" == "$windows_at" ]] || fail "the About dialog stands at ${ours_at:-none} on ours, $windows_at on Windows"
}

# A box mid-game. Ours reports its boxes; Windows' is a window titled Error.
play_box() {
  local least_ticks=200 side from to boxes
  # (grep reads its input whole: the pipelines run with pipefail.)
  PLAY_BOX_SEEN='tr -d "\r" <"$out" | grep "^box: " >/dev/null' PLAY_BOX_COUNT='tr -d "\r" <"$out" | grep -c "^box: "' \
    play ours box box &
  PLAY_BOX_SEEN='xwininfo -root -tree | grep " \"Error\": " >/dev/null' \
    PLAY_BOX_COUNT='xwininfo -root -tree | grep -c " \"Error\": "' play windows box box
  wait
  for side in windows ours; do
    from=$(report $side box | sed -n 's/^box up at tick //p')
    to=$(report $side box | sed -n 's/^box still up at tick //p')
    boxes=$(report $side box | sed -n 's/^boxes: //p')
    echo "$side: a box mid-game; ticks ${from:-?} when it came up, ${to:-?} three seconds later with it up; boxes: ${boxes:-?}"
    [[ -n "$from" && -n "$to" ]] || { fail "$side: no box up for marble.bmp"; continue; }
    ((to - from >= least_ticks)) || fail "$side: only $((to - from)) ticks under the box"
    [[ "$boxes" == 1 ]] || fail "$side: $boxes boxes"
  done
}

# Wine, one game after another in its own wineserver beside the other
# parts', now and then takes a key late on a loaded machine (seen once in
# many runs: the Up after Escape closed a box mid-game, lost on Windows'
# side alone). A row whose two sides differ is played once more, and the
# second playing's word stands: a difference of the layer's comes again.
for row in "${rows[@]}"; do
  read -r -a fields <<<"$row"
  before=$failures
  "play_${fields[0]}" "${fields[@]:1}"
  if ((failures > before)); then
    failures=$before
    echo "${fields[1]:-${fields[0]}}: the two sides differed (above); played once more, this playing's word standing"
    "play_${fields[0]}" "${fields[@]:1}"
  fi
done

((failures == 0)) || exit 1
echo "${TEST_PART:+part $TEST_PART: }the menus by keyboard and by the mouse, boxes and the About dialog closed, the About dialog's place and a box mid-game as under Wine: ok"
