# readme_tables.sh SOURCE BUILD: the tables of docs/building.md against what
# they describe, so that neither can change without the other:
#   Building and playing, Making the package, Testing, measuring and the
#   Windows build      every package of that group in tools/scripts/setup.sh,
#                      and no other;
#   Where the files go every file the install rules put under the prefix,
#                      and no other.
# A row lists its packages, or its paths in backquotes, separated by commas;
# a note in parentheses is not a package; a path without a folder is in the
# folder of the path before it in the row, and {a,b} stands for each of a, b.
set -euo pipefail
source_dir=$1
build=$2
doc=$source_dir/docs/building.md

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The first cells of the body rows of the first table under the heading
# "$1" (the whole heading line), up to the next heading.
first_cells() {
  awk -v heading="$1" '
    $0 == heading { inside = 1; next }
    inside && /^#/ { exit }
    inside && /^\|/ {
      if (!body) { if ($0 ~ /^\|[-: |]+$/) body = 1; next }
      split($0, cells, "|"); print cells[2]
    }
    inside && body && !/^\|/ { exit }' "$doc"
}

# group ARRAY HEADING: the set-up's array ARRAY, its comments left out,
# against the table under HEADING.
packages=0
group() {
  local array=$1 heading=$2 setup documented duplicates only_setup only_doc
  setup=$(sed -n "/^$array=(/,/^)/p" "$source_dir/tools/scripts/setup.sh" | sed '1d;$d; s/#.*//' |
    tr -s ' \t' '\n' | sed '/^$/d' | sort)
  [[ -n "$setup" ]] || fail "no $array in tools/scripts/setup.sh"
  documented=$(first_cells "$heading" | sed 's/([^)]*)//g; s/`//g' | tr ',' '\n' |
    tr -s ' \t' '\n' | sed '/^$/d' | sort)
  [[ -n "$documented" ]] || fail "no table under \"$heading\" in docs/building.md"
  duplicates=$(uniq -d <<<"$documented")
  [[ -z "$duplicates" ]] || fail "\"$heading\" names these packages twice: $duplicates"
  only_setup=$(comm -23 <(echo "$setup") <(echo "$documented") | tr '\n' ' ')
  only_doc=$(comm -13 <(echo "$setup") <(echo "$documented") | tr '\n' ' ')
  [[ -z "$only_setup$only_doc" ]] ||
    fail "\"$heading\" lacks: ${only_setup:-none}; $array in tools/scripts/setup.sh lacks: ${only_doc:-none}"
  packages=$((packages + $(wc -l <<<"$setup")))
}
group play_packages "### Building and playing"
group package_packages "### Making the package"
group test_packages "### Testing, measuring and the Windows build"
# A package in two groups would be installed by one and documented twice.
twice=$(sed -n '/^[a-z_]*packages=(/,/^)/p' "$source_dir/tools/scripts/setup.sh" | grep -v '^[a-z_]*=(\|^)' |
  sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort | uniq -d)
[[ -z "$twice" ]] || fail "tools/scripts/setup.sh names these packages in two groups: $twice"

# expand PATH: each path that one {a,b} group stands for, recursively.
expand() {
  if [[ "$1" =~ ^([^{]*)\{([^}]*)\}(.*)$ ]]; then
    local before=${BASH_REMATCH[1]} after=${BASH_REMATCH[3]} alternative
    local -a alternatives
    IFS=, read -r -a alternatives <<<"${BASH_REMATCH[2]}"
    for alternative in "${alternatives[@]}"; do
      expand "$before$alternative$after"
    done
  else
    echo "$1"
  fi
}
listed=$(first_cells "### Where the files go" | while IFS= read -r cell; do
  folder=
  while [[ "$cell" =~ \`([^\`]*)\`(.*)$ ]]; do
    path=${BASH_REMATCH[1]}
    cell=${BASH_REMATCH[2]}
    if [[ "$path" == */* ]]; then
      folder=${path%/*}/
    else
      path=$folder$path
    fi
    expand "$path"
  done
done | sort)
[[ -n "$listed" ]] || fail "no table of installed files in docs/building.md"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work cmake --install "$build" --prefix /prefix >/dev/null
installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
only_installed=$(comm -23 <(echo "$installed") <(echo "$listed") | tr '\n' ' ')
only_listed=$(comm -13 <(echo "$installed") <(echo "$listed") | tr '\n' ' ')
[[ -z "$only_installed$only_listed" ]] ||
  fail "docs/building.md's install table lacks: ${only_installed:-none}; the install lacks: ${only_listed:-none}"
echo "$packages packages in three groups and $(wc -l <<<"$installed") installed files, as docs/building.md lists them: ok"
