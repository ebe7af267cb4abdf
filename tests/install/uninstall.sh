# uninstall.sh SOURCE BUILD: make install's record and make uninstall, on
# temporary prefixes only. Installs as make install does (tools/scripts/install.sh,
# the build's prefix set at install time, not reconfigured) and takes away
# with make uninstall itself, over a fake system tree that already holds
# folders and files of others, staged and not. Every case must leave each
# tree exactly as it was before it: the same folders, empty ones included,
# and the same files with the same contents.
set -euo pipefail
source_dir=$1
build=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
records=$work/records

# A tree's folders and files, with the files' contents, one a line.
snapshot() {
  [[ -e "$1" ]] || { echo "absent"; return; }
  (cd "$1" && find . -printf '%y %p\n' | sort &&
    find . -type f -exec md5sum {} + | sort -k2)
}

install() {  # install [DESTDIR] PREFIX
  DESTDIR=$1 "$source_dir/tools/scripts/install.sh" install "$build" "$2" "$records" >/dev/null ||
    fail "installing DESTDIR=$1 PREFIX=$2"
}
uninstall() {  # uninstall [DESTDIR] PREFIX: make uninstall's output, its status checked
  local out status=0
  out=$(env -u MAKEFLAGS -u MAKELEVEL make -s -C "$source_dir" uninstall DESTDIR="$1" PREFIX="$2" INSTALL_RECORDS="$records" 2>&1) ||
    status=$?
  ((status == 0)) || fail "make uninstall DESTDIR=$1 PREFIX=$2: exit $status: $out"
  echo "$out"
}

# A system as installs find it: /usr/local with folders of its own, some
# empty, some holding other programs' files, some the install also uses.
fake_system() {
  rm -rf "$work/sys" "$work/stage" "$records"
  local root=$work/sys/usr/local
  mkdir -p "$root/games" "$root/share/applications" "$root/share/icons/hicolor/48x48/apps" \
    "$root/share/man/man6" "$root/share/doc" "$root/lib" "$root/libexec"
  echo other >"$root/games/othergame"
  echo '[Desktop Entry]' >"$root/share/applications/other.desktop"
  echo icon >"$root/share/icons/hicolor/48x48/apps/other.png"
}
system=$work/sys/usr/local
stage=$work/stage

# ---- Staged and real installs of the same prefix, each taken away alone ----
fake_system
before=$(snapshot "$work/sys")
install "" "$system"
[[ -x "$system/games/quorvax" && -x "$system/libexec/quorvax/quorvax-desktop-watcher" ]] ||
  fail "the real install put no program in place"
# Installed as the package installs it: no debugging information, no symbols.
for program in games/quorvax libexec/quorvax/quorvax-desktop-watcher; do
  sections=$(readelf -S --wide "$system/$program")
  ! grep -qE '\.(debug_info|symtab) ' <<<"$sections" || fail "$program is installed unstripped"
done
real_installed=$(snapshot "$work/sys")
install "$stage" "$system"
[[ -x "$stage$system/games/quorvax" ]] || fail "the staged install put no program in place"
[[ "$(snapshot "$work/sys")" == "$real_installed" ]] || fail "a staged install touched the real prefix"
out=$(uninstall "$stage" "$system")
[[ ! -e "$stage" ]] || fail "make uninstall DESTDIR left in the stage: $(find "$stage" | head)"
[[ "$(snapshot "$work/sys")" == "$real_installed" ]] ||
  fail "make uninstall DESTDIR touched the real prefix"
out=$(uninstall "" "$system")
[[ "$(snapshot "$work/sys")" == "$before" ]] ||
  fail "make uninstall left the system other than before:"$'\n'"$(diff <(echo "$before") <(snapshot "$work/sys"))"
# The install's own folders are gone, those that were there before are not.
[[ ! -e "$system/libexec/quorvax" && -d "$system/libexec" && -d "$system/share/man/man6" ]] ||
  fail "the wrong folders were removed"
out=$(uninstall "" "$system")
grep -q "^nothing installed under $system" <<<"$out" || fail "a second make uninstall says: $out"

# ---- A staged install alone: the real prefix has nothing to take away ----
fake_system
before=$(snapshot "$work/sys")
install "$stage" "$system"
out=$(uninstall "" "$system")
grep -q "^nothing installed under $system" <<<"$out" || fail "make uninstall of nothing says: $out"
[[ "$(snapshot "$work/sys")" == "$before" ]] || fail "make uninstall touched the real prefix"
[[ -x "$stage$system/games/quorvax" ]] || fail "make uninstall took away the staged install"
uninstall "$stage" "$system" >/dev/null
[[ ! -e "$stage" ]] || fail "the stage is left"

# ---- A home install, made twice over, into a home that has none of it ----
home=$work/home
mkdir -p "$home"
install "" "$home/.local"
install "" "$home/.local/"   # the same prefix, spelt with a slash at the end
[[ -x "$home/.local/games/quorvax" ]] || fail "no home install"
out=$(uninstall "" "$home/.local")
left=$(find "$home" -mindepth 1)
[[ -z "$left" ]] || fail "make uninstall left in the home:"$'\n'"$left"
grep -q "17 files removed" <<<"$out" || fail "make uninstall says: $out"

# ---- A file of the player's in a folder the install made: kept, and it ----
mkdir -p "$home"
install "" "$home/.local"
echo mine >"$home/.local/share/games/quorvax/my-texture.bmp"
out=$(uninstall "" "$home/.local")
left=$(cd "$home" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ "$left" == "./.local ./.local/share ./.local/share/games ./.local/share/games/quorvax ./.local/share/games/quorvax/my-texture.bmp " ]] ||
  fail "around the player's file, make uninstall left: $left"
grep -q "kept $home/.local/share/games/quorvax/" <<<"$out" || fail "make uninstall does not say what it kept: $out"
rm -rf "$home"

# ---- What cannot be removed stays recorded, and make uninstall fails ----
if (($(id -u) != 0)); then  # root may remove from a read-only folder
  mkdir -p "$home"
  install "" "$home/.local"
  chmod a-w "$home/.local/games"
  status=0
  env -u MAKEFLAGS -u MAKELEVEL make -s -C "$source_dir" uninstall PREFIX="$home/.local" INSTALL_RECORDS="$records" >/dev/null 2>&1 ||
    status=$?
  ((status != 0)) || fail "make uninstall said it succeeded with a file it could not remove"
  chmod u+w "$home/.local/games"
  uninstall "" "$home/.local" >/dev/null
  [[ -z "$(find "$home" -mindepth 1)" ]] || fail "the second try left files"
fi

# ---- Nothing ever installed, and no record folder at all ----
rm -rf "$records"
out=$(uninstall "$work/nowhere" /usr/local)
grep -q "^nothing installed under $work/nowhere/usr/local" <<<"$out" || fail "make uninstall of nothing says: $out"
[[ ! -e "$work/nowhere" ]] || fail "make uninstall of nothing made a folder"
echo "staged, real and home installs each taken away alone, folders of others kept: ok"
