#!/usr/bin/env bash
# package.sh DIR [JOBS]: builds the game in DIR as Debian builds its packages
# (prefix /usr, the flags of dpkg-buildflags with every hardening feature),
# then makes the .deb from the install rules with CPack, and prints its path.
# Only what the package holds is built; the tests are not even configured.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(realpath -m "$1")
jobs=${2:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source_dir" -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DQUORVAX_BUILD_TESTS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$dir" -j "$jobs" --target quorvax quorvax-desktop-watcher textures install_files >/dev/null
# As Debian's own packaging strips: the symbols, and the compilers' notes.
strip --strip-unneeded --remove-section=.comment --remove-section=.note \
  "$dir/quorvax" "$dir/quorvax-desktop-watcher"
rm -f "$dir"/quorvax_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/quorvax_*.deb
