#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need,
# but only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config   # compiler and build
  libsdl2-dev libx11-dev libxrandr-dev  # window, OpenGL context, display mode, keyboard, message boxes; GL visuals
  libimgui-dev                       # menu bar and dialogs, drawn with OpenGL
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri  # OpenGL 1.1 and GLU; Mesa's software renderer
  fonts-dejavu-core                  # the menu and dialog font
  libgtest-dev libbenchmark-dev      # tests and benchmarks
  xvfb xdotool x11-utils imagemagick # virtual display, input, screenshots
  x11-xserver-utils                  # xrandr: the test displays' extra modes
  xserver-xorg-core xserver-xorg-video-dummy  # Xorg with two monitors and a primary, for the desktop tests
  openbox fluxbox xfwm4 wmctrl       # the window managers the tests play under
  xfonts-base                        # the X fonts that SDL's message boxes are drawn in
  clang-14 libclang-rt-14-dev        # make fuzz: libFuzzer, ASan and UBSan; make sanitize: TSan, ASan, UBSan
  gdb                                # the display-lost test stops the game at points of its start
  libstb-dev                         # PNG output of the tools (stb_image_write)
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest zip  # make windows
  wine64 wine                        # the Windows program and its tests under Wine
  lintian desktop-file-utils appstream dpkg-dev file  # make package and its checks
  libosmesa6-dev                     # the icons: the craft drawn offscreen, without a display
  libxtst-dev                        # make measure: key presses injected with a timestamp
  unzip                              # the test of the Windows zip's contents
)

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
