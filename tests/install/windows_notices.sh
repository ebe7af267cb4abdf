# windows_notices.sh SOURCE WINDOWS_BUILD: every piece of another project's
# code that the linker put into quorvax.exe is covered by a notice in the
# zip's THIRD-PARTY-NOTICES.txt. The pieces are read from the link map that
# the exe's own link writes, not from a list, so a new library, or a new
# member of one, fails here until cmake/third-party-parts.txt says which
# notice covers it. Skipped without a Windows build.
set -euo pipefail
source_dir=$1
windows_build=$2
map=$windows_build/quorvax.map
zip=$windows_build/quorvax-windows.zip
parts=$source_dir/cmake/third-party-parts.txt

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [[ ! -f "$zip" || ! -f "$map" ]]; then
  echo "SKIP: no $zip or $map (make windows)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" quorvax/THIRD-PARTY-NOTICES.txt -d "$work" || fail "the zip holds no THIRD-PARTY-NOTICES.txt"
notices=$work/quorvax/THIRD-PARTY-NOTICES.txt
cmp -s "$notices" <(sed 's/$/\r/' "$source_dir/cmake/third-party-notices.txt") ||
  fail "THIRD-PARTY-NOTICES.txt is not cmake/third-party-notices.txt with Windows' line ends"

# The pieces from outside the build: archive members the linker took
# (ARCHIVE(MEMBER) at the start of a line of the map's first section) and
# the object files it loaded whole (LOAD lines), by absolute path; the
# build's own files are named relative to the build folder.
pieces=$(
  {
    awk '/^Archive member included/ { taking = 1; next }
         /^(Discarded input sections|Memory Configuration)/ { taking = 0 }
         taking && /^\// { print }' "$map" |
      sed -n 's|^.*/\([^/(]*\)(\([^)]*\)).*$|\1:\2|p'
    awk '$1 == "LOAD" && $2 ~ /^\// && $2 ~ /\.o$/ { print $2 }' "$map" | sed 's|.*/||'
  } | sort -u
)
[[ -n "$pieces" ]] || fail "no third-party piece read from $map: the map's layout was not understood"
grep -q '^libstdc++.a:' <<<"$pieces" || fail "libstdc++ not found in $map: the map's layout was not understood"

uncovered=()
declare -A keys=()
count=0
while IFS= read -r piece; do
  covered=
  while read -r pattern rest; do
    [[ -z "$pattern" || "$pattern" == \#* ]] && continue
    # shellcheck disable=SC2053 # the pattern is a pattern
    if [[ "$piece" == $pattern ]]; then
      covered=$rest
      break
    fi
  done <"$parts"
  if [[ -z "$covered" ]]; then
    uncovered+=("$piece")
  else
    for key in $covered; do keys[$key]=1; done
  fi
  count=$((count + 1))
done <<<"$pieces"
((${#uncovered[@]} == 0)) ||
  fail "no notice is named in cmake/third-party-parts.txt for: ${uncovered[*]}"

for key in "${!keys[@]}"; do
  grep -q "^\[$key\] " <(sed 's/\r$//' "$notices") || fail "THIRD-PARTY-NOTICES.txt has no [$key] notice"
done
echo "$count pieces of other projects' code in quorvax.exe, covered by the notices: $(printf '%s\n' "${!keys[@]}" | sort | tr '\n' ' ')"
