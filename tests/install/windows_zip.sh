# windows_zip.sh SOURCE WINDOWS_BUILD: the zip that make windows hands out
# holds the program, its textures, how to play, the licence and the
# notices of the runtime linked into the program, the texts
# with Windows' line ends; the licence is LICENSE, and how to play tells a
# Wine player the command that makes it play, as the README does. Skipped
# without a Windows build.
set -euo pipefail
source_dir=$1
zip=$2/quorvax-windows.zip

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ ! -f "$zip" ]]; then
  echo "SKIP: no $zip (make windows)"
  exit 77
fi
names=$(zipinfo -1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
[[ "$names" == "quorvax/LICENSE.txt quorvax/THIRD-PARTY-NOTICES.txt quorvax/how-to-play.txt quorvax/marble.bmp quorvax/quorvax.exe quorvax/red.bmp " ]] ||
  fail "the zip holds: $names"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
cmp -s "$work/quorvax/LICENSE.txt" <(sed 's/$/\r/' "$source_dir/LICENSE") ||
  fail "LICENSE.txt is not LICENSE with Windows' line ends"
how=$work/quorvax/how-to-play.txt
[[ -z "$(grep -v $'\r$' "$how")" ]] || fail "how-to-play.txt has lines without Windows' line end"

# The one command that makes the game play under Wine, the same in both
# texts (windows_zip_plays.sh runs it).
setting=$(sed -n 's/\r$//; s/^    \(wine reg add .*\)$/\1/p' "$how")
[[ "$setting" == *"renderer /d gdi"* ]] || fail "how-to-play.txt gives no renderer setting: '$setting'"
grep -qxF "    $setting" "$source_dir/README.md" || fail "the README does not give the command: $setting"
echo "the zip: $names; the Wine setting in how-to-play.txt and the README: ok"
