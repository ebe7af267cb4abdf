# make play: set up, build and start the game.
# make test: set up, build and run every test under a virtual display.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build play test bench screenshot clean

all: build

setup:
	@tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@tools/play.sh $(BUILD)

test: build
	@tools/with-xvfb.sh 640x480 ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@tools/with-xvfb.sh 640x480 $(BUILD)/quorvax_bench

screenshot: build
	@tools/screenshot.sh $(BUILD) docs/start-frame.png

clean:
	rm -rf $(BUILD)
