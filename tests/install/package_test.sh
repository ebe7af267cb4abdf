# package_test.sh SOURCE DIR: makes the .deb in DIR as make package does, and
# checks it as Debian would: its files, its dependencies, lintian, and the
# launcher entry and AppStream data inside it. Installs nothing.
set -euo pipefail
source_dir=$1
dir=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v lintian >/dev/null || fail "lintian is not installed"
deb=$("$source_dir/tools/scripts/package.sh" "$dir" 4 2>/dev/null)
[[ "$(basename "$deb")" == quorvax_*_amd64.deb ]] || fail "no package: $deb"

files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
expected="./usr/games/quorvax
./usr/libexec/quorvax/quorvax-desktop-watcher
./usr/share/applications/quorvax.desktop
./usr/share/doc/quorvax/changelog.gz
./usr/share/doc/quorvax/copyright
./usr/share/games/quorvax/marble.bmp
./usr/share/games/quorvax/red.bmp
./usr/share/icons/hicolor/128x128/apps/quorvax.png
./usr/share/icons/hicolor/16x16/apps/quorvax.png
./usr/share/icons/hicolor/24x24/apps/quorvax.png
./usr/share/icons/hicolor/256x256/apps/quorvax.png
./usr/share/icons/hicolor/32x32/apps/quorvax.png
./usr/share/icons/hicolor/48x48/apps/quorvax.png
./usr/share/icons/hicolor/64x64/apps/quorvax.png
./usr/share/icons/hicolor/scalable/apps/quorvax.svg
./usr/share/man/man6/quorvax.6.gz
./usr/share/metainfo/org.quorvax.quorvax.metainfo.xml"
[[ "$files" == "$expected" ]] || fail "the package's files:"$'\n'"$files"

# No maintainer scripts and no configuration files: removing the package
# takes every file it brought, and purging leaves nothing behind.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v '/$' | sort | tr '\n' ' ')
[[ "$control" == "./control ./md5sums " ]] || fail "control files: $control"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libsdl2-2.0-0 libgl1 libglu1-mesa libx11-6 libxrandr2; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[[ "$(dpkg-deb -f "$deb" Section)" == games ]] || fail "not in section games"

# Errors and warnings fail; informational tags are shown.
report=$(lintian --info --display-info --pedantic "$deb" 2>/dev/null) || true
echo "lintian: ${report:-nothing to report}"
if grep -qE '^[EW]: ' <<<"$report"; then
  fail "lintian reports errors or warnings"
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/quorvax.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/quorvax' "$unpacked/usr/share/applications/quorvax.desktop" ||
  fail "the entry does not start /usr/games/quorvax"
appstreamcli validate --no-net --pedantic "$unpacked/usr/share/metainfo/org.quorvax.quorvax.metainfo.xml" ||
  fail "appstreamcli validate"
# The licence: MIT (Debian's name for it is Expat), the very text of LICENSE,
# for the game's files and for the Dear ImGui linked into the program.
copyright=$unpacked/usr/share/doc/quorvax/copyright
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
licence=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | words)
granted=$(awk '/^License: Expat$/ { body = 1; next } body && /^ / { print; n++; next } body { if (n) exit; body = 0 }' \
  "$copyright" | sed 's/^ \.$//; s/^ //' | words)
[[ -n "$licence" && "$granted" == "$licence" ]] || fail "the copyright file's Expat text is not LICENSE's"
grep -q '^Copyright (c) 2026 The Quorvax developers$' "$source_dir/LICENSE" || fail "LICENSE names no copyright holder"
stanza=$(awk '/^Files: \*$/ { on = 1 } on && /^$/ { exit } on' "$copyright")
grep -qx 'Copyright: 2026 The Quorvax developers' <<<"$stanza" || fail "the game's files have no copyright holder"
grep -qx 'License: Expat' <<<"$stanza" || fail "the game's files are not under the Expat licence"
# Dear ImGui comes as a static library: the program carries it, its default
# font named inside, and the copyright file must say so.
grep -qa 'ProggyClean.ttf' "$unpacked/usr/games/quorvax" || fail "no Dear ImGui in the program: the copyright file says there is"
grep -q 'Dear ImGui: Copyright 2014-2021 Omar Cornut' "$copyright" || fail "the copyright file does not name Dear ImGui"
grep -qx '  <project_license>MIT</project_license>' \
  "$unpacked/usr/share/metainfo/org.quorvax.quorvax.metainfo.xml" || fail "the AppStream data names no MIT licence"
for program in usr/games/quorvax usr/libexec/quorvax/quorvax-desktop-watcher; do
  file -b "$unpacked/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
