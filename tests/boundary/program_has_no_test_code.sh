#!/usr/bin/env bash
# The game program holds none of the tests' code: no hook, clock, observer or
# helper of the tests' harness (platform/testing/), and none of the calls
# that only the tests make. The program installed is this very file, copied
# with its symbols.
#   program_has_no_test_code.sh PROGRAM
set -euo pipefail
program=$1
symbols=$(nm -C "$program")
# A program without its symbols would pass below without saying anything.
if ! grep -qw 'WinMain' <<<"$symbols"; then
  echo "FAIL: nm lists no WinMain in $program: no symbols to read" >&2
  exit 1
fi
names='platform_testing::|platform_observe::|queue_setClock|messageBox_setHook|dialog_ended'
names+='|gdi_createDescribedDC|gdi_deleteDescribedDC|forgetShapeLists|forgetTextureReports'
names+='|setDispatchObserver|setSwapObserver|setPresentObserver|setShownObserver|setMessageBoxObserver|dialogFrame'
if found=$(grep -E "$names" <<<"$symbols"); then
  echo "FAIL: $program holds test code:" >&2
  echo "$found" >&2
  exit 1
fi
echo "$program holds none of the tests' code: ok"
