#!/usr/bin/env bash
# install.sh install BUILD PREFIX RECORDS: installs BUILD under DESTDIR (from
#   the environment, empty for none) and PREFIX, and records what it put
#   there: every file, and every folder it had to create.
# install.sh uninstall PREFIX RECORDS: takes away what the installs under
#   that DESTDIR and PREFIX put there: their files, then the folders they
#   created, the deepest first, wherever these are left empty. A folder that
#   was there before the install is never removed, nor is any file that the
#   install did not write.
# RECORDS is the folder of the records, one for each DESTDIR and PREFIX. Each
# is a text file: its destdir and prefix, then "folder PATH" and "file PATH"
# lines, the paths with DESTDIR in front.
set -euo pipefail

fail() {
  echo "install.sh: $*" >&2
  exit 1
}

action=$1
shift
case $action in
install) (($# == 3)) || fail "usage: install.sh install BUILD PREFIX RECORDS"; build=$1; shift ;;
uninstall) (($# == 2)) || fail "usage: install.sh uninstall PREFIX RECORDS" ;;
*) fail "no action $action" ;;
esac
prefix=$1
records=$2
destdir=${DESTDIR:-}

[[ "$prefix" == /* ]] || fail "PREFIX must be an absolute path, not '$prefix'"
[[ "$prefix$destdir" != *$'\n'* ]] || fail "PREFIX and DESTDIR cannot hold a line break"
# Spelt as cmake writes the paths, however they were given: no trailing or
# doubled slashes, DESTDIR made absolute. Links are not followed: a record
# belongs to the paths as named.
prefix=$(realpath -m -s "$prefix")
[[ -z "$destdir" ]] || destdir=$(realpath -m -s "$destdir")
[[ "$destdir" != / ]] || destdir=
where="${destdir}${prefix}"
key=$(printf '%s\n%s\n' "$destdir" "$prefix" | sha256sum | cut -c1-16)
record=$records/$key.txt

# exists PATH: a file, folder or link is there (a dangling link included).
exists() { [[ -e "$1" || -L "$1" ]]; }

# The recorded lines of a KIND (file, folder), one path a line.
recorded() {
  [[ -f "$record" ]] || return 0
  sed -n "s/^$1 //p" "$record"
}

# write_record FILES FOLDERS: the record, from lists of paths; only those
# that are there now are kept, and with none left there is no record.
write_record() {
  local files folders
  files=$(while IFS= read -r path; do
    if exists "$path"; then echo "$path"; fi
  done <<<"$1" | sort -u)
  folders=$(while IFS= read -r path; do
    if [[ -d "$path" ]]; then echo "$path"; fi
  done <<<"$2" | sort -u)
  if [[ -z "$files$folders" ]]; then
    rm -f "$record"
    rmdir "$records" 2>/dev/null || true
    return
  fi
  mkdir -p "$records"
  {
    echo "destdir $destdir"
    echo "prefix $prefix"
    [[ -z "$folders" ]] || sed 's/^/folder /' <<<"$folders"
    [[ -z "$files" ]] || sed 's/^/file /' <<<"$files"
  } >"$record.new"
  mv "$record.new" "$record"
}

if [[ $action == install ]]; then
  # What the install will write, from an install into a scratch folder; then
  # the folders above those files that are not there yet.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" --strip >/dev/null
  files=$(cd "$scratch" && find . ! -type d | while IFS= read -r path; do
    echo "$destdir${path#.}"
  done | sort)
  [[ -n "$files" ]] || fail "the build installs nothing"
  created=$(while IFS= read -r path; do
    folder=$(dirname "$path")
    while [[ "$folder" != / ]] && ! exists "$folder"; do
      echo "$folder"
      folder=$(dirname "$folder")
    done
  done <<<"$files" | sort -u)
  # Recorded before as well as after: an install cut short is taken away too.
  old_files=$(recorded file)
  old_folders=$(recorded folder)
  all_files=$(printf '%s\n%s\n' "$old_files" "$files" | sed '/^$/d')
  all_folders=$(printf '%s\n%s\n' "$old_folders" "$created" | sed '/^$/d')
  mkdir -p "$records"
  {
    echo "destdir $destdir"
    echo "prefix $prefix"
    [[ -z "$all_folders" ]] || sed 's/^/folder /' <<<"$all_folders"
    sed 's/^/file /' <<<"$all_files"
  } >"$record"
  status=0
  # Stripped, as the package is: the build keeps its debugging information,
  # six times the program's size, and a player's compositor may read the whole
  # file at each connection (KWin does, to tell which client it is).
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" --strip || status=$?
  write_record "$all_files" "$all_folders"
  if ((status == 0)); then
    args="PREFIX=$prefix"
    [[ -z "$destdir" ]] || args="DESTDIR=$destdir $args"
    echo "installed under $where; make uninstall $args takes it away"
  fi
  exit "$status"
fi

if [[ ! -f "$record" ]]; then
  echo "nothing installed under $where: no make install recorded there"
  if [[ -e "$where/games/quorvax" ]]; then
    # An install from before installs were recorded, or from another tree.
    echo "($where/games/quorvax is there all the same: make install with the same" \
      "DESTDIR and PREFIX records its files, and make uninstall then takes them away)"
  fi
  exit 0
fi
files=$(recorded file)
folders=$(recorded folder)
removed=0
failed=0
while IFS= read -r path; do
  [[ -n "$path" ]] && exists "$path" || continue
  # A folder where a file was installed is not the install's to remove.
  if [[ -d "$path" && ! -L "$path" ]]; then
    echo "kept $path: a folder now, not the file installed there"
    continue
  fi
  if rm -f -- "$path"; then
    echo "removed $path"
    removed=$((removed + 1))
  else
    failed=$((failed + 1))
  fi
done <<<"$files"
# The deepest first: in reverse order, a folder comes before its parent.
kept=()
while IFS= read -r path; do
  [[ -n "$path" && -d "$path" && ! -L "$path" ]] || continue
  if [[ -z "$(ls -A -- "$path")" ]]; then
    rmdir -- "$path" && echo "removed $path/" || failed=$((failed + 1))
  else
    kept+=("$path")
  fi
done < <(sort -r <<<"$folders")
for path in "${kept[@]}"; do
  echo "kept $path/: it holds files the install did not put there"
done
if ((failed > 0)); then
  # What could not be taken away stays recorded, for another try.
  write_record "$files" "$folders"
  fail "$failed of the installed paths under $where could not be removed"
fi
rm -f "$record"
rmdir "$records" 2>/dev/null || true  # the last record gone
echo "uninstalled from $where: $removed files removed"
