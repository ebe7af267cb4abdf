#!/usr/bin/env bash
# sanitize.sh [KIND]...: builds the layer, the game and their tests with
# clang under each sanitizer (thread: ThreadSanitizer; address: AddressSanitizer
# with UndefinedBehaviorSanitizer; both by default), each in a build folder of
# its own, and runs the platform and app tests and the end-to-end tests of
# the scaled screen and of the menus with it. Every report goes to a log of
# its own; the run fails on any report left once tests/sanitizers/ has
# suppressed those inside the system's OpenGL, and on any test that fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
kinds=("$@")
((${#kinds[@]} > 0)) || kinds=(thread address)
jobs=${JOBS:-$(nproc)}
cxx=${SANITIZE_CXX:-clang++-14}
cc=${SANITIZE_CC:-clang-14}
suppressions=$root/tests/sanitizers
e2e_tests=(scaled_screen menu_keys menu_rounds)

failed=()
for kind in "${kinds[@]}"; do
  case $kind in
  thread) flags="-fsanitize=thread" ;;
  address) flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined" ;;
  *) echo "sanitize.sh: no sanitizer \"$kind\" (thread, address)" >&2; exit 2 ;;
  esac
  flags="$flags -fno-omit-frame-pointer"
  build=$root/build-$kind
  logs=$build/sanitizer-logs
  started=$SECONDS
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAX_WERROR=ON \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
  # The build runs its own generators (textures, icons): their leaks and
  # the races between OSMesa's own rasteriser threads are not what is looked
  # for here, and would fail the build.
  ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0 cmake --build "$build" -j "$jobs" >/dev/null
  rm -rf "$logs"
  mkdir -p "$logs"
  # Reports go to the logs (one per process), not to stderr, which the
  # end-to-end tests read, and change no exit code: the logs are judged
  # below. symbolize=0 in the games: the symbolizer would be a process the
  # game started, which a test looks for; a report's frames are then module
  # and offset, which llvm-symbolizer turns into lines. No thread leaks: the
  # game's ways out end it with _exit, on purpose, past every join.
  common="log_path=$logs/report exitcode=0"
  export TSAN_OPTIONS="$common suppressions=$suppressions/tsan.supp report_thread_leaks=0"
  export ASAN_OPTIONS="$common detect_stack_use_after_return=1"
  export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp"
  export UBSAN_OPTIONS="$common print_stacktrace=1"
  status=0
  "$root/tools/scripts/with-xvfb.sh" 640x480 "$build/platform_tests" >"$logs/platform_tests.out" 2>&1 ||
    { status=1; echo "sanitize.sh: $kind: platform_tests failed (see $logs/platform_tests.out)" >&2; }
  (cd "$build/run" && "$root/tools/scripts/with-xvfb.sh" 640x480 "$build/app_tests") \
    >"$logs/app_tests.out" 2>&1 ||
    { status=1; echo "sanitize.sh: $kind: app_tests failed (see $logs/app_tests.out)" >&2; }
  for test in "${e2e_tests[@]}"; do
    TSAN_OPTIONS="$TSAN_OPTIONS symbolize=0" ASAN_OPTIONS="$ASAN_OPTIONS symbolize=0" \
      UBSAN_OPTIONS="$UBSAN_OPTIONS symbolize=0" \
      bash "$root/tests/e2e/$test.sh" "$build/quorvax" "$build/run" >"$logs/$test.out" 2>&1 ||
      { status=1; echo "sanitize.sh: $kind: e2e $test failed (see $logs/$test.out)" >&2; }
  done
  # Leak reports whose frames are all outside the project (the libraries
  # the game stands on, some unloaded by the time the check runs) are not
  # the project's; every other report is.
  reports=0
  for log in "$logs"/report.*; do
    [[ -e "$log" ]] || continue
    found=$(awk -v root="$root/" '
      function close_block() {
        if (inblock && (!leak || ours)) count++
        inblock = 0; leak = 0; ours = 0
      }
      /^(Direct|Indirect) leak of/ { close_block(); inblock = 1; leak = 1; next }
      /^WARNING: ThreadSanitizer:|^ERROR: AddressSanitizer:|runtime error:/ {
        close_block(); inblock = 1; next
      }
      /^SUMMARY:/ { close_block(); next }
      # A frame of the project: one of its source files and a line, not
      # only the module (a binary of the build folder, where the
      # interceptors are).
      inblock && (at = index($0, root)) {
        rest = substr($0, at + length(root))
        if (rest !~ /^build/ && rest ~ /\.(cpp|h):[0-9]/) ours = 1
      }
      END { close_block(); print count + 0 }' "$log")
    if ((found > 0)); then
      reports=$((reports + found))
      echo "sanitize.sh: $kind: $found report(s) in $log:" >&2
      cat "$log" >&2
    fi
  done
  ((reports == 0)) || status=1
  echo "sanitize.sh: $kind: $reports report(s) of the project's code, tests $( ((status == 0)) && echo passed || echo failed); $((SECONDS - started)) s"
  ((status == 0)) || failed+=("$kind")
done
((${#failed[@]} == 0)) || { echo "sanitize.sh: FAIL: ${failed[*]}" >&2; exit 1; }
