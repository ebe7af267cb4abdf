# The command line, row by row: the words given (as bash writes them), where
# standard output goes, the exit code, what standard output holds (an
# extended regular expression, or - for nothing) and standard error's one line
# exactly (- for nothing). On a one-monitor display, so that --display 1
# names a monitor that is not there.
source "$(dirname "$0")/lib.bash" "$1" "$2" 640x480

long=--$(printf 'a%.0s' {1..100000})
quoted_long=--$(printf 'a%.0s' {1..58})
# Columns are separated by |; the words are read as bash reads them.
#   words | stdout | exit | stdout holds | stderr, after "quorvax: "
rows=(
  '--version | file | 0 | ^quorvax [0-9]+\.[0-9]+\.[0-9]+$ | -'
  '--help | file | 0 | ^  --version +show the | -'
  '--window --display 0 --help | file | 0 | ^Usage: | -'
  '--help | full | 1 | - | cannot write the help: No space left on device'
  '--version | closed | 1 | - | cannot write the version: standard output is closed'
  '--help | closed | 1 | - | cannot write the help: standard output is closed'
  'window | file | 2 | - | unexpected word "window": the game takes options only (see quorvax --help)'
  '--window window | file | 2 | - | unexpected word "window": the game takes options only (see quorvax --help)'
  '- | file | 2 | - | unexpected word "-": the game takes options only (see quorvax --help)'
  '--window --bogus | file | 2 | - | unknown option "--bogus" (see quorvax --help)'
  '--bogus --help | file | 2 | - | unknown option "--bogus" (see quorvax --help)'
  '--help --bogus | file | 2 | - | unknown option "--bogus" (see quorvax --help)'
  '--version -x | file | 2 | - | unknown option "-x" (see quorvax --help)'
  '--window=1 | file | 2 | - | unknown option "--window=1" (see quorvax --help)'
  '--display 64 | file | 2 | - | --display needs a monitor'"'"'s number from 0 to 63, not "64" (see quorvax --help)'
  '--display -1 | file | 2 | - | --display needs a monitor'"'"'s number from 0 to 63, not "-1" (see quorvax --help)'
  '--display= | file | 2 | - | --display needs a monitor'"'"'s number from 0 to 63, not "" (see quorvax --help)'
  '--display 99999999999999999999 | file | 2 | - | --display needs a monitor'"'"'s number from 0 to 63, not "99999999999999999999" (see quorvax --help)'
  '--display | file | 2 | - | --display needs a monitor'"'"'s number (see quorvax --help)'
  '--display 1 | file | 2 | - | --display 1: there is no monitor 1 (the display has monitors 0 to 0) (see quorvax --help)'
  '"$long" | file | 2 | - | unknown option "'"$quoted_long"'"... (see quorvax --help)'
  $'$\'--f\\xffen\\xc3\\xaatre\\x01"\\\\\' | file | 2 | - | unknown option "--f\\xffen\xc3\xaatre\\x01\\"\\\\" (see quorvax --help)'
  $'$\'\\xe2\\x82\' | file | 2 | - | unexpected word "\\xe2\\x82": the game takes options only (see quorvax --help)'
  '--window --mode-switch | file | 2 | - | --window and --mode-switch: a window cannot switch the monitor'"'"'s mode (see quorvax --help)'
)

out=$(mktemp)
err=$(mktemp)
trap 'stop_game; rm -f "$out" "$err"' EXIT
for row in "${rows[@]}"; do
  IFS='|' read -r given output code holds says <<<"$row"
  output=${output// /} code=${code// /} holds=${holds# } holds=${holds% } says=${says# }
  eval "words=($given)"
  shown=$(printf '%q ' "${words[@]}" | cut -c1-80)
  exit_code=0
  case $output in
    file) (cd "$run_dir" && exec "$game" "${words[@]}" >"$out" 2>"$err") || exit_code=$? ;;
    full) (cd "$run_dir" && exec "$game" "${words[@]}" >/dev/full 2>"$err") || exit_code=$? ;;
    closed) (cd "$run_dir" && exec "$game" "${words[@]}" >&- 2>"$err") || exit_code=$? ;;
  esac
  [[ "$output" == file ]] || : >"$out"
  [[ "$exit_code" == "$code" ]] || fail "$shown: exit code $exit_code, stderr: $(head -c 300 "$err")"
  if [[ "$holds" == - ]]; then
    [[ ! -s "$out" ]] || fail "$shown: stdout: $(head -c 300 "$out")"
  else
    grep -qE -- "$holds" "$out" || fail "$shown: stdout: $(head -c 300 "$out")"
  fi
  if [[ "$says" == - ]]; then
    [[ ! -s "$err" ]] || fail "$shown: stderr: $(head -c 300 "$err")"
  else
    expected="quorvax: $says"
    [[ "$(cat "$err")" == "$expected" && "$(wc -l <"$err")" == 1 ]] ||
      fail "$shown: stderr, expected: $expected
got: $(head -c 300 "$err")"
  fi
  echo "$shown-> $exit_code"
done
