#!/usr/bin/env bash
# setup.sh [play|package|test]: installs the Debian packages that are missing
# for one use, and only those:
#   play     building the game and playing it (make play, make install);
#   package  that, and what makes the .deb (make package);
#   test     all of it, and what the tests, the benchmarks, the measuring
#            tools, the fuzzer and the Windows build need (make test); the
#            default.
# docs/building.md lists each group's packages and why, table by table.
set -euo pipefail

play_packages=(
  build-essential cmake pkg-config   # compiler and build
  libsdl2-dev libx11-dev libxrandr-dev  # window, OpenGL context, display mode, keyboard, message boxes; GL visuals
  libxext-dev libx11-xcb-dev libxcb-shm0-dev  # the present on a software renderer: X images in shared memory
  libimgui-dev                       # menu bar and dialogs, drawn with OpenGL
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri  # OpenGL 1.1 and GLU; Mesa's software renderer
  fonts-dejavu-core                  # the menu and dialog font
  xfonts-base                        # the X fonts that SDL's message boxes are drawn in
  libosmesa6-dev                     # the icons: the craft drawn offscreen, without a display
  libstb-dev                         # the icons' PNG files (stb_image_write)
  xvfb                               # make play with no display: a few seconds on a virtual one
  libwayland-dev wayland-protocols libegl-dev  # the Wayland room: wayland-client and wayland-egl, the viewporter's and fractional scale's protocols, EGL
  libdecor-0-plugin-1-cairo          # a window's frame drawn by the game where the compositor draws none (GNOME)
)

package_packages=(
  dpkg-dev file                      # make package: Debian's build flags and dependencies, CPack's look at the programs
)

test_packages=(
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  xdotool x11-utils imagemagick      # input, window properties, screenshots
  libmagickcore-6.q16-6-extra        # ImageMagick's SVG reader: the installed scalable icon drawn by the install test
  x11-xserver-utils                  # xrandr: the test displays' extra modes
  xserver-xorg-core xserver-xorg-video-dummy  # Xorg with two monitors and a primary, for the desktop tests
  openbox fluxbox xfwm4 wmctrl       # the window managers the tests play under
  clang-14 libclang-rt-14-dev        # make fuzz: libFuzzer, ASan and UBSan; make sanitize: TSan, ASan, UBSan
  gdb                                # the display-lost test stops the game at points of its start
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest zip  # make windows
  wine64 wine                        # the Windows program and its tests under Wine
  lintian desktop-file-utils appstream  # the package's checks
  libxtst-dev                        # make measure: key presses injected with a timestamp
  libxkbcommon-dev                   # make measure on Wayland: the virtual keyboard's keymap
  libglib2.0-dev                     # make measure on mutter: key presses through its remote desktop (GDBus)
  libpixman-1-dev                    # make bench: pixman's scaling beside the layer's own
  unzip                              # the test of the Windows zip's contents
  sway grim wtype wlr-randr          # the Wayland tests: a headless compositor, its captures, keys and output modes
  weston mutter                      # the Wayland tests: two more headless compositors
  kwin-wayland python3-dbus          # the Wayland tests: KWin headless, whose outputs take fractional scales, and its captures over D-Bus
)

use=${1:-test}
case $use in
  play) packages=("${play_packages[@]}") ;;
  package) packages=("${play_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [play|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
