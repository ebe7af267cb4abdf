# Shared steps of the tests that run the Windows build under Wine.
#   source wine_lib.bash WINDOWS_BUILD
# A test is skipped (exit 77) when there is no Windows build or no Wine. The
# prefix lives in the Windows build folder; tests/wine/prefix.sh makes it.
set -euo pipefail

windows_build=$(realpath -m "$1")
tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools/scripts" && pwd)

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "SKIP: Wine is not installed (tools/scripts/setup.sh installs it)"
  exit 77
fi
if [[ ! -x "$windows_build/quorvax.exe" ]]; then
  echo "SKIP: no Windows build in $windows_build (make windows)"
  exit 77
fi

export WINEPREFIX=$windows_build/wine-prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko to offer to install, no menu entries or file associations
# written into the desktop of whoever runs the tests.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
prefix_ready=$WINEPREFIX/.quorvax-ready

# own_prefix NAME: the test plays in a prefix of its own, a fresh copy of
# the one prefix.sh made, in wine-prefixes/NAME, so that it can run beside
# the others: a prefix has a Wine server of its own (one server's windows
# share one foreground and one focus, whatever display each is on), and
# whatever the test's programs write into it stays out of the others'. No
# test plays in the first prefix itself: it is only copied from, and the
# copies go when stop_wine runs.
own_copy=
own_prefix() {
  [[ -f "$prefix_ready" ]] || { echo "FAIL: no Wine prefix (tests/wine/prefix.sh)" >&2; return 1; }
  own_copy=$windows_build/wine-prefixes/$1
  rm -rf "$own_copy"
  mkdir -p "${own_copy%/*}"
  cp -a "$WINEPREFIX" "$own_copy"
  export WINEPREFIX=$own_copy
  prefix_ready=$own_copy/.quorvax-ready
}

# Ends every Wine process of the prefix and its server, and waits for them;
# then takes away the test's own copy of the prefix.
stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [[ -z "$own_copy" ]] || rm -rf "$own_copy"
}

# in_wine DIR PROGRAM ARG...: runs a Windows program of the build in DIR on a
# virtual display of its own, 24 bits deep, and stops Wine before the display
# goes away. Stdin is closed: nothing may wait for an answer.
in_wine() {
  local dir=$1
  shift
  [[ -f "$prefix_ready" ]] || { echo "FAIL: no Wine prefix (tests/wine/prefix.sh)" >&2; return 1; }
  (cd "$dir" && "$tools/with-xvfb.sh" 640x480 bash -c \
    'status=0; wine "$@" </dev/null || status=$?; wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; exit $status' \
    in_wine "$@")
}
