# screenshots.sh SOURCE BUILD: make screenshot's pictures, made twice, more
# than a second apart, are the same files: the same pixels give the same
# bytes, with no time in them to make the tree show them changed.
set -euo pipefail
source_dir=$1
build=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$source_dir/tools/scripts/screenshot.sh" "$build" "$work/first" >/dev/null
sleep 1.1
"$source_dir/tools/scripts/screenshot.sh" "$build" "$work/second" >/dev/null
names=$(cd "$work/first" && ls)
[[ "$names" == $'close-view.png\nfull-hd-screen.png\nstart-frame.png\nwindow-mode.png' ]] || fail "make screenshot wrote: $names"
for name in $names; do
  # identify makes up date: properties from the file's own times; the chunks
  # it found are named png:.
  chunks=$(identify -verbose "$work/first/$name" | grep -E 'png:(tIME|text)' || true)
  [[ -z "$chunks" ]] || fail "$name holds a time: $chunks"
  cmp -s "$work/first/$name" "$work/second/$name" || fail "$name differs from one run to the next"
done
echo "$(tr '\n' ' ' <<<"$names")the same bytes at each run: ok"
