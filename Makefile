# make play: set up what playing needs, build the game and start it.
# make test: set up the rest, build and run every test under a virtual display.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON: every compiler warning is an error, as in CI.
WERROR ?= OFF
# A build folder configured for the first time by make play or make install
# builds the game alone, which needs only what setup.sh play installs; one
# that exists keeps the choice it was configured with (make test's: all).
GAME_ONLY = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DQUORVAX_BUILD_TESTS=OFF)

.PHONY: all setup setup-play build build-game play test bench measure screenshot clean windows

all: build

setup:
	@tools/scripts/setup.sh test

setup-play:
	@tools/scripts/setup.sh play

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAX_WERROR=$(WERROR) -DQUORVAX_BUILD_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-game: setup-play
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVAX_WERROR=$(WERROR) $(GAME_ONLY) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build-game
	@tools/scripts/play.sh $(BUILD)

test: build windows
	@tools/scripts/with-xvfb.sh 640x480 ctest --test-dir $(BUILD) --output-on-failure --timeout 120 -j $(JOBS)

bench: build
	@tools/scripts/with-xvfb.sh 640x480 $(BUILD)/quorvax_bench

# The running game side by side on four virtual desktops (640x480; 1024x768
# that also offers 640x480; 1920x1080 and 3840x2160 without it), for
# MEASURE_SECONDS each: the screen's mode before, during and after, CPU, ticks,
# SwapBuffers and presents a second, the present thread's CPU a picture, key
# latency, start beside a minimal SDL2 program, the first picture on the
# screen beside a plain SDL2 program's scaled one, exit, the probe's blit of
# 640x480 to the screen; then the longest
# freeze entering full screen under openbox, fluxbox and xfwm4; then the
# game on a headless sway at 1920x1080 (scale 1 and 2) and 3840x2160 (scale
# 2), and at scale 2 again with the picture through its own EGL surface: its
# CPU and the compositor's, ticks, swaps and pictures a second, key latency,
# start and exit.
# MEASURE_OPTIONS go to the game (--mode-switch, say).
MEASURE_SECONDS ?= 10
MEASURE_OPTIONS ?=
measure: build
	@cd $(BUILD)/run && $(abspath $(BUILD))/quorvax_measure --rigs $(CURDIR)/tools/scripts/with-xvfb.sh \
	  $(MEASURE_SECONDS) $(MEASURE_OPTIONS)

screenshot: build
	@tools/scripts/screenshot.sh $(BUILD) docs

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)

# ---- Fuzzing the BMP reader and converter (image) ----
# make measure-key-flood: a 10 ms timer under a flood of keys, in Windows'
# queue (Wine, the witness) and in the layer's (docs/kept-and-changed.md).
.PHONY: measure-key-flood
measure-key-flood: windows
	@tools/scripts/key_flood.sh $(WINDOWS_BUILD) $(BUILD)

# make sanitize: the layer, the game and their tests built with clang under
# ThreadSanitizer and under AddressSanitizer with UndefinedBehaviorSanitizer
# (build-thread, build-address), the platform and app tests and the
# end-to-end tests of the scaled screen and the menus run with each; fails on
# a report of the project's code (tests/sanitizers/ holds what is suppressed).
.PHONY: sanitize
sanitize: setup
	@JOBS=$(JOBS) tools/scripts/sanitize.sh

# make fuzz [FUZZ_SECONDS=600]: a clang build of its own with libFuzzer, ASan
# and UBSan. New inputs go to $(FUZZ_BUILD)/corpus; the seeds, written at build
# time by fuzz/make_seeds.cpp, to $(FUZZ_BUILD)/seeds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
# A malloc over the loader's budget (48 MiB for one load, image/image.h) is a
# finding; the process as a whole gets the budget on top of what libFuzzer and
# ASan take for themselves (about 40 MB at the start). ASan's quarantine of
# freed blocks, 256 MB by default, would fill that on its own: 16 MB of it
# still keeps the last few thousand blocks poisoned.
FUZZ_MALLOC_MB ?= 48
FUZZ_RSS_MB ?= 128
FUZZ_ASAN_OPTIONS ?= quarantine_size_mb=16

.PHONY: fuzz
fuzz: setup
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/crashes
	ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) $(FUZZ_BUILD)/bitmap_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -malloc_limit_mb=$(FUZZ_MALLOC_MB) -rss_limit_mb=$(FUZZ_RSS_MB) \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds

# ---- Installing (install) ----
# make install [PREFIX=/usr/local] [DESTDIR=]: the game laid out as Debian
# lays out games; PREFIX=$$HOME/.local needs no root. Each install is
# recorded in $(INSTALL_RECORDS)/, one record for each DESTDIR and PREFIX:
# its files and the folders it created. make uninstall, given the same
# DESTDIR and PREFIX, takes away those files and those of the folders that are
# left empty, and nothing else. make package: the .deb, in $(DEB_BUILD)/,
# built apart with Debian's flags and prefix /usr.
PREFIX ?= /usr/local
DEB_BUILD ?= build-deb
# Beside the build folders, not in them: make clean keeps what is installed
# uninstallable.
INSTALL_RECORDS ?= installed

.PHONY: install uninstall package
install: setup-play
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$(PREFIX)" $(GAME_ONLY) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR="$(DESTDIR)" tools/scripts/install.sh install $(BUILD) "$(PREFIX)" "$(INSTALL_RECORDS)"

uninstall:
	@DESTDIR="$(DESTDIR)" tools/scripts/install.sh uninstall "$(PREFIX)" "$(INSTALL_RECORDS)"

package:
	@tools/scripts/setup.sh package
	@tools/scripts/package.sh $(DEB_BUILD) $(JOBS)
# ---- The Windows program, cross-built with mingw-w64 ----
# make windows: $(WINDOWS_BUILD)/quorvax.exe and quorvax-windows.zip (the exe,
# the textures and how to play). The Linux build supplies the generators of
# the resource script and of the textures. make test runs it under Wine.
WINDOWS_BUILD ?= build-windows
windows: build
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DQUORVAX_HOST_BUILD=$(abspath $(BUILD)) -DQUORVAX_WERROR=$(WERROR) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
