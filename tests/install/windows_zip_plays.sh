# windows_zip_plays.sh SOURCE WINDOWS_BUILD: the zip played under Wine as its
# how-to-play.txt says, in a Wine prefix of its own that starts each run at
# Wine's default renderer: its command, then quorvax.exe from the unpacked
# folder, on a virtual 640x480 display. The frames must keep coming: the
# screen changes while Up is held. Skipped without Wine or a Windows build.
set -euo pipefail
source_dir=$1
windows_build=$(realpath -m "$2")
zip=$windows_build/quorvax-windows.zip
tools=$source_dir/tools/scripts

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "SKIP: Wine is not installed (tools/scripts/setup.sh installs it)"
  exit 77
fi
if [[ ! -f "$zip" ]]; then
  echo "SKIP: no $zip (make windows)"
  exit 77
fi

# As the Wine tests run it: no Mono or Gecko to offer, nothing written into
# the desktop of whoever runs the tests.
export WINEPREFIX=$windows_build/wine-zip-prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$work"' EXIT

# Made once (about 10 s) and kept; then put back to Wine's default renderer.
if [[ ! -f "$WINEPREFIX/.quorvax-ready" ]]; then
  rm -rf "$WINEPREFIX"
  env -u DISPLAY wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.quorvax-ready"
fi
for key in 'HKCU\Software\Wine\Direct3D' 'HKCU\Software\Wine\AppDefaults\quorvax.exe\Direct3D'; do
  env -u DISPLAY wine reg delete "$key" /v renderer /f </dev/null >/dev/null 2>&1 || true
done
wineserver -w

unzip -q "$zip" -d "$work"
setting=$(sed -n 's/\r$//; s/^    \(wine reg add .*\)$/\1/p' "$work/quorvax/how-to-play.txt")
[[ -n "$setting" ]] || fail "how-to-play.txt gives no command"
# The command as a player types it into a shell.
(cd "$work/quorvax" && env -u DISPLAY bash -c "$setting" </dev/null >/dev/null) ||
  fail "the command failed: $setting"
wineserver -w

cat >"$work/play.sh" <<'EOF'
set -euo pipefail
shots=$1
wine quorvax.exe </dev/null >/dev/null 2>&1 &
for _ in $(seq 200); do
  xwininfo -root -children | grep -qF ' "Quorvax": ' && break
  sleep 0.05
done
sleep 2
import -window root "$shots/before.png"
xdotool mousemove 320 300 keydown Up
sleep 1
xdotool keyup Up
sleep 0.3
import -window root "$shots/after.png"
EOF
(cd "$work/quorvax" && "$tools/with-xvfb.sh" 640x480 bash "$work/play.sh" "$work")
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
# The ground's grid lines alone move by far more than 1% of the screen.
((changed > 640 * 480 / 100)) || fail "under Wine, $changed pixels changed while Up was held"
echo "under Wine with how-to-play's setting, $changed pixels changed while Up was held: ok"
