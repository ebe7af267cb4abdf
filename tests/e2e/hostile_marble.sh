# The game with a good red.bmp and a hostile marble.bmp, read by the enemy in
# every frame: a header announcing a 16384x16384 image over a few bytes (1-bit,
# 8-bit runs, 8- and 32-bit uncompressed), a 24-bit file with a short pixel
# block, a named pipe nobody writes to, a folder. Each shows exactly one
# "Could not load Texture" box, drawn in the game's window over the game's
# picture; after OK the game runs on at the timer's pace instead of freezing
# or hanging. The good marble.bmp beside them shows none.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

build=$(cd "$(dirname "$game")" && pwd)
run_dir=$(cd "$run_dir" && pwd)
watch=$build/quorvax_ticks  # the whole game, with its ticks and boxes counted
seeds=$build/fuzz_seeds     # the hostile files, from the fuzz seed writer
work=$(mktemp -d)
trap 'stop_game; rm -rf "$work"' EXIT

# The frozen game managed under one tick a second; the timer gives 100.
least_ticks=50
# How long each case runs after its box; longer for measuring by hand.
seconds=${HOSTILE_SECONDS:-2}

# run_case NAME BOXES STAGE...: stages marble.bmp in a folder of its own by
# running STAGE there, runs the game for $seconds s after the last box, and checks.
run_case() {
  local name=$1 boxes=$2
  shift 2
  local dir=$work/$name
  mkdir "$dir"
  cp "$run_dir/red.bmp" "$dir/"
  (cd "$dir" && "$@")
  (cd "$dir" && exec "$watch" "$seconds" >"$dir/report" 2>&1) &
  game_pid=$!
  if [[ "$boxes" == 1 ]]; then
    poll 10 grep -q '^box 1:' "$dir/report" || fail "$name: no box"
    poll 10 shot_shows_box || fail "$name: no box on the screen"
    sleep 0.3
    local count
    count=$(grep -c '^box ' "$dir/report")
    [[ "$count" == 1 ]] || fail "$name: $count boxes"
    xdotool key Return
  fi
  wait_for_exit 30
  [[ "$exit_code" == 0 ]] || fail "$name: exit code $exit_code"
  grep -qx "boxes: $boxes" "$dir/report" || fail "$name: $(grep boxes: "$dir/report")"
  local rate
  rate=$(sed -n 's/^ticks per second: \([0-9.]*\).*/\1/p' "$dir/report")
  awk -v r="$rate" -v least=$least_ticks 'BEGIN { exit !(r >= least) }' ||
    fail "$name: $rate ticks a second"
  echo "$name: $boxes box(es), $rate ticks a second, $(grep 'peak memory' "$dir/report")"
}

run_case good 0 cp "$run_dir/marble.bmp" .
run_case one_bit_huge 1 cp "$seeds/huge_1bit_one_byte.bmp" marble.bmp
run_case runs_huge 1 cp "$seeds/huge_rle8.bmp" marble.bmp
run_case eight_bit_huge 1 cp "$seeds/huge_8bit_few_bytes.bmp" marble.bmp
run_case thirty_two_bit_huge 1 cp "$seeds/huge_32bit_few_bytes.bmp" marble.bmp
run_case short_24_bit 1 cp "$seeds/rgb_64x64_short_block.bmp" marble.bmp
run_case named_pipe 1 mkfifo marble.bmp
run_case folder 1 mkdir marble.bmp
echo "every hostile marble.bmp: one box, and the game ran on: ok"
