# readme_tables.sh SOURCE BUILD: the README's tables against what they
# describe, so that neither can change without the other:
#   Dependencies        every package tools/scripts/setup.sh installs, and no other;
#   Where the files go  every file the install rules put under the prefix,
#                       and no other.
# A row lists its packages, or its paths in backquotes, separated by commas;
# a note in parentheses is not a package; a path without a folder is in the
# folder of the path before it in the row, and {a,b} stands for each of a, b.
set -euo pipefail
source_dir=$1
build=$2
readme=$source_dir/README.md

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
    inside && body && !/^\|/ { exit }' "$readme"
}

# The words of the set-up's package list, its comments left out.
setup=$(sed -n '/^packages=(/,/^)/p' "$source_dir/tools/scripts/setup.sh" | sed '1d;$d; s/#.*//' |
  tr -s ' \t' '\n' | sed '/^$/d' | sort)
[[ -n "$setup" ]] || fail "no package list in tools/scripts/setup.sh"
documented=$(first_cells "## Dependencies" | sed 's/([^)]*)//g; s/`//g' | tr ',' '\n' |
  tr -s ' \t' '\n' | sed '/^$/d' | sort)
[[ -n "$documented" ]] || fail "no dependency table in the README"
duplicates=$(uniq -d <<<"$documented")
[[ -z "$duplicates" ]] || fail "the README names these packages twice: $duplicates"
only_setup=$(comm -23 <(echo "$setup") <(echo "$documented") | tr '\n' ' ')
only_readme=$(comm -13 <(echo "$setup") <(echo "$documented") | tr '\n' ' ')
[[ -z "$only_setup$only_readme" ]] ||
  fail "the README's dependency table lacks: ${only_setup:-none}; tools/scripts/setup.sh lacks: ${only_readme:-none}"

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
[[ -n "$listed" ]] || fail "no table of installed files in the README"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work cmake --install "$build" --prefix /prefix >/dev/null
installed=$(cd "$work/prefix" && find . ! -type d | sed 's|^\./||' | sort)
only_installed=$(comm -23 <(echo "$installed") <(echo "$listed") | tr '\n' ' ')
only_listed=$(comm -13 <(echo "$installed") <(echo "$listed") | tr '\n' ' ')
[[ -z "$only_installed$only_listed" ]] ||
  fail "the README's install table lacks: ${only_installed:-none}; the install lacks: ${only_listed:-none}"
echo "$(wc -l <<<"$setup") packages and $(wc -l <<<"$installed") installed files, as the README lists them: ok"
