# make measure's run of the game on each headless compositor, as its Wayland
# rows run it (quorvax_measure --game): what comes from the compositor is
# there.
#   sway    the keys through its virtual keyboard reach the game as
#           WM_KEYDOWN, each split at sway's handling of it
#   kwin    the same through KWin's fake input
#   mutter  the same through its remote desktop, not split (its answer
#           comes before its input thread passes the key on); its word on
#           the pictures: some shown, never more than were handed over, and
#           its monitor's rate, 60 Hz as the rig makes it
# A compositor that cannot start skips its case; the test skips (77) where
# every case did.
#   measure_on_wayland.sh QUORVAX_MEASURE RUN_DIR
set -uo pipefail
measure=$1
run_dir=$2
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/scripts" && pwd)
cd "$run_dir" || exit 1

failures=0 played=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# count NAME: how many values the run's line NAME holds (0: no such line).
count() { awk -v name="$1" '$1 == name { print NF - 1; found = 1 } END { if (!found) print 0 }' <<<"$out"; }
# value NAME: the run's line NAME's first value (empty: no such line).
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$out"; }

for rig in sway kwin mutter; do
  out=$("$scripts/with-$rig.sh" 1920x1080 env -u DISPLAY "$measure" --game 2 2>/dev/null)
  status=$?
  if [[ $status -eq 77 ]]; then
    echo "$rig: skipped, the compositor cannot start here"
    continue
  fi
  played=$((played + 1))
  if [[ $status -ne 0 ]]; then
    fail "$rig: the measured game ended with $status"
    continue
  fi
  keys=$(count key_ms) split=$(count key_handled_ms)
  ((keys > 0)) || fail "$rig: no key press reached the game"
  if [[ $rig == mutter ]]; then
    ((split == 0)) || fail "mutter: $split presses split, where its answer tells nothing of the key's way"
    shown=$(value shown_per_s) handed=$(value presents_per_s)
    [[ -n "$shown" ]] && awk -v s="$shown" 'BEGIN { exit !(s > 0) }' ||
      fail "mutter: no word of a picture shown"
    awk -v s="${shown:-0}" -v h="${handed:-0}" 'BEGIN { exit !(s <= h) }' ||
      fail "mutter: $shown pictures shown a second, of $handed handed over"
    [[ $(value refresh_hz) == 60.000 ]] || fail "mutter: its monitor's rate read '$(value refresh_hz)', not 60.000"
  else
    ((split == keys)) || fail "$rig: $split of $keys presses split at the compositor's handling"
  fi
  echo "$rig: $keys presses, $split split; shown a second: $(value shown_per_s)"
done

((played > 0)) || exit 77
((failures == 0)) || exit 1
echo "ok"
