# A long table of cases cut into parts, each part a test of its own that
# ctest runs beside the others: TEST_PART=K/N in the environment keeps the
# rows K, K+N, K+2N... (counted from 1); without it every row is kept.
#   source parts.bash
#   keep_part ROWS    (ROWS: the name of an array of rows)
# A part given wrongly, or one with no row, fails: a part that played
# nothing must not pass.
keep_part() {
  local -n part_rows=$1
  local part=${TEST_PART:-}
  [[ -n "$part" ]] || return 0
  local k=${part%/*} n=${part#*/}
  if ! [[ "$k" =~ ^[0-9]+$ && "$n" =~ ^[0-9]+$ ]] || ((k < 1 || k > n)); then
    echo "FAIL: TEST_PART must be K/N with 1 <= K <= N, not \"$part\"" >&2
    return 1
  fi
  local kept=() i
  for i in "${!part_rows[@]}"; do
    ((i % n != k - 1)) || kept+=("${part_rows[i]}")
  done
  if ((${#kept[@]} == 0)); then
    echo "FAIL: part $part of ${#part_rows[@]} rows has none of them" >&2
    return 1
  fi
  part_rows=("${kept[@]}")
}
