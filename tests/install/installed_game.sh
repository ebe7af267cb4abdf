# installed_game.sh BUILD PREFIX: installs the build into a temporary DESTDIR,
# checks the layout and the files desktops read, then starts the installed
# program from folders that have nothing to do with it, on the current X
# display, and looks at what it draws.
set -euo pipefail
build=$1
prefix=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
game_pid=
cleanup() {
  [[ -n "$game_pid" ]] && kill -9 "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR=$work/root cmake --install "$build" >/dev/null
root=$work/root$prefix

# ---- The layout ----
expected=(
  games/quorvax
  libexec/quorvax/quorvax-desktop-watcher
  share/games/quorvax/red.bmp
  share/games/quorvax/marble.bmp
  share/applications/quorvax.desktop
  share/icons/hicolor/16x16/apps/quorvax.png
  share/icons/hicolor/24x24/apps/quorvax.png
  share/icons/hicolor/32x32/apps/quorvax.png
  share/icons/hicolor/48x48/apps/quorvax.png
  share/icons/hicolor/64x64/apps/quorvax.png
  share/icons/hicolor/128x128/apps/quorvax.png
  share/icons/hicolor/256x256/apps/quorvax.png
  share/icons/hicolor/scalable/apps/quorvax.svg
  share/metainfo/org.quorvax.quorvax.metainfo.xml
  share/man/man6/quorvax.6.gz
  share/doc/quorvax/copyright
  share/doc/quorvax/changelog.gz
)
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[[ "$installed" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
  fail "installed files differ from the layout:"$'\n'"$installed"
[[ -x "$root/games/quorvax" ]] || fail "the program is not executable"
outside=$(find "$work/root" -type f ! -path "$root/*")
[[ -z "$outside" ]] || fail "files outside the prefix: $outside"

for size in 16 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h %[channels]' "$root/share/icons/hicolor/${size}x$size/apps/quorvax.png")
  [[ "$got" == "${size}x$size srgba" ]] || fail "icon ${size}: $got"
done
# The scalable one, drawn at 256 px as a desktop would.
svg=$root/share/icons/hicolor/scalable/apps/quorvax.svg
convert -background none "$svg" "$work/scalable.png" || fail "the scalable icon does not draw"
[[ "$(identify -format '%wx%h' "$work/scalable.png")" == 256x256 ]] || fail "the scalable icon's size"
# Every icon shows the craft: opaque in the middle, transparent in a
# corner, and the craft in the middle, its margins left and right, above
# and below, the same to a pixel.
for icon in "$work/scalable.png" "$root"/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/quorvax.png; do
  corner=$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)
  opaque=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
  [[ "$corner" == 0 ]] || fail "$icon: corner not transparent"
  awk -v m="$opaque" 'BEGIN { exit !(m > 0.15 && m < 0.7) }' || fail "$icon: craft covers $opaque"
  side=$(identify -format '%w' "$icon")
  IFS='x+' read -r w h x y <<<"$(convert "$icon" -alpha extract -threshold 0 -format '%@' info:)"
  (( x - (side - x - w) <= 1 && (side - x - w) - x <= 1 )) ||
    fail "$icon: the craft is not centred across: ${w}x$h+$x+$y of $side"
  (( y - (side - y - h) <= 1 && (side - y - h) - y <= 1 )) ||
    fail "$icon: the craft is not centred down: ${w}x$h+$x+$y of $side"
done

desktop=$root/share/applications/quorvax.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Exec=$prefix/games/quorvax" "$desktop" || fail "the entry does not start $prefix/games/quorvax"
grep -qx "Exec=$prefix/games/quorvax --window" "$desktop" || fail "the entry has no action for a window"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/org.quorvax.quorvax.metainfo.xml" >/dev/null ||
  fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man6/quorvax.6.gz" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page: $warnings"
page=$(MANWIDTH=200 man -l "$root/share/man/man6/quorvax.6.gz" 2>/dev/null | col -b)
for section in KEYS MENUS FILES "$prefix/share/games/quorvax/red.bmp"; do
  grep -qF "$section" <<<"$page" || fail "the manual page lacks $section"
done

# ---- The installed program, started elsewhere ----
visible_windows() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F " \"$1\": " | awk '{ print $1 }'); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
    fi
  done
}

# The colours of an image as #RRGGBB with their pixel counts, one a line.
colours() {
  convert "$@" -depth 8 -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+):.*(#[0-9A-Fa-f]{6}).*/\1 \2/'
}

# frame_of_far_view FOLDER SHOT: starts the installed game in FOLDER, picks
# View > Far View with the mouse (a pyramid's face then fills the middle of
# the screen) and saves the middle of the screen into SHOT once the frame has
# settled; fails when a box opens.
frame_of_far_view() {
  (cd "$1" && exec "$root/games/quorvax" --mode-switch) &
  game_pid=$!
  local window=
  for _ in $(seq 200); do
    [[ -z "$(visible_windows Error)" ]] || fail "a box opened when started from $1"
    window=$(visible_windows Quorvax | head -1)
    [[ -n "$window" ]] && break
    sleep 0.05
  done
  [[ -n "$window" ]] || fail "no game window from $1"
  sleep 0.5
  [[ -z "$(visible_windows Error)" ]] || fail "a box opened when started from $1"
  wm_class=$(xprop -id "$window" WM_CLASS)
  xdotool mousemove 116 10 click 1
  sleep 0.3
  xdotool mousemove 126 33 click 1
  sleep 0.3
  xdotool mousemove 600 400
  sleep 0.5
  import -window root -crop 440x300+100+100 +repage "$2"
  [[ -z "$(visible_windows Error)" ]] || fail "a box opened when started from $1"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}

# Share of the SHOT's pixels whose colour is one of TEXTURE's, and how many
# of TEXTURE's colours it shows.
texture_share() {
  awk 'NR == FNR { texel[$2] = 1; next }
       { total += $1; if ($2 in texel) { hits += $1; kinds++ } }
       END { printf "%.3f %d\n", hits / total, kinds }' <(colours "$2") <(colours "$1")
}

mkdir -p "$work/home" "$work/own"
# A texture of the player's own in the folder they start from wins.
convert -size 64x64 xc:'#20C040' -type TrueColor "BMP3:$work/own/red.bmp"

cases=(
  "home $root/share/games/quorvax/red.bmp 20"  # the installed texture, its grain showing
  "own $work/own/red.bmp 1"                     # the one in the working folder
)
for entry in "${cases[@]}"; do
  read -r folder texture kinds <<<"$entry"
  frame_of_far_view "$work/$folder" "$work/$folder.png"
  read -r share shown <<<"$(texture_share "$work/$folder.png" "$texture")"
  awk -v s="$share" 'BEGIN { exit !(s >= 0.9) }' ||
    fail "started from $folder: only $share of the face is $texture"
  ((shown >= kinds)) || fail "started from $folder: $shown colours of $texture, not $kinds"
  startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  [[ "$wm_class" == *"\"$startup_class\"" ]] || fail "window class $wm_class, entry $startup_class"
done
echo "installed under $prefix; textured from every folder; window class $startup_class"
