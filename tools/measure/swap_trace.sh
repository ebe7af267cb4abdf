#!/usr/bin/env bash
# swap_trace.sh [TRACE_BUILD] [SECONDS]: the functions, files and rooms of the
# layer that one SwapBuffers goes through where it hands the scaled picture
# over to be presented, on the running game: 1024x768 (which offers 640x480
# too) under openbox, where the game's 640x480 screen is scaled.
#
# The layer is built apart (TRACE_BUILD, build-trace by default) with
# -finstrument-functions, which calls a hook at every function's entry and
# return, inlined ones too; swap_trace_runtime.c is that hook, and writes the
# calls made on the thread of the first swaps, from SwapBuffers' entry to its
# return. swap_trace.awk picks a swap that entered presentThread_post (the
# hand-over; SWAP_TRACE_MARK names another function, SWAP_TRACE_NTH which of
# those swaps) and counts. The game's own folders and the system's headers are
# left uninstrumented: only the layer's functions are seen.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-trace}
seconds=${2:-6}
mkdir -p "$build"
cc -O2 -c "$root/tools/measure/swap_trace_runtime.c" -o "$build/swap_trace_runtime.o"
exclude=/usr/,/app/,/world/,/render/,/models/,/image/,/tests/,/tools/
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-finstrument-functions -finstrument-functions-exclude-file-list=$exclude" \
  "-DCMAKE_EXE_LINKER_FLAGS=$build/swap_trace_runtime.o" >/dev/null
cmake --build "$build" --target quorvax textures -j "${JOBS:-6}" >/dev/null
program=$build/quorvax
entry=$(nm "$program" | awk '$3 == "_Z11SwapBuffersP21PlatformDeviceContext" { print $1 }')
base=$(nm "$program" | awk '$3 == "__executable_start" { print $1 }')
offset=$(printf '0x%x' $((0x$entry - 0x${base:-0})))
trace=$build/swap_trace.txt
rm -f "$trace"
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp -r "$build/run/." "$run/" 2>/dev/null || true
(cd "$run" && QUORVAX_TRACE_OUT=$trace QUORVAX_TRACE_ENTRY=$offset XVFB_WM=openbox \
  "$root/tools/scripts/with-xvfb.sh" 1024x768+640x480 \
  timeout -s TERM "$seconds" "$program" >/dev/null 2>&1) || true
# Each offset named, with its source file, by addr2line; then counted.
offsets=$(grep -E '^[EX] ' "$trace" | cut -d' ' -f2 | sort -u)
addresses=$(for at in $offsets; do printf '0x%x\n' $((0x${base:-0} + 0x$at)); done)
paste <(echo "$offsets") <(addr2line -f -C -e "$program" $addresses | paste - - |
  sed 's/:[0-9?]*\( (discriminator [0-9]*)\)\?$//') >"$build/swap_trace_symbols.tsv"
awk -v mark="${SWAP_TRACE_MARK:-presentThread_post}" -v nth="${SWAP_TRACE_NTH:-}" \
  -f "$root/tools/measure/swap_trace.awk" "$build/swap_trace_symbols.tsv" "$trace"
