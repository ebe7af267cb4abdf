# make play: set up, build and start the game.
# make test: set up, build and run every test under a virtual display.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build play test bench measure screenshot clean

all: build

setup:
	@tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@tools/play.sh $(BUILD)

test: build
	@tools/with-xvfb.sh 640x480 ctest --test-dir $(BUILD) --output-on-failure --timeout 120 -j $(JOBS)

bench: build
	@tools/with-xvfb.sh 640x480 $(BUILD)/quorvax_bench

# The running game on a virtual 640x480 display for MEASURE_SECONDS, on every
# core and on two: CPU, ticks, frames, key latency, start beside a minimal
# SDL2 program, exit.
MEASURE_SECONDS ?= 10
measure: build
	@cd $(BUILD)/run && $(CURDIR)/tools/with-xvfb.sh 640x480 $(abspath $(BUILD))/quorvax_measure $(MEASURE_SECONDS)

screenshot: build
	@tools/screenshot.sh $(BUILD) docs

clean:
	rm -rf $(BUILD)

# ---- Fuzzing the BMP reader and converter (image) ----
# make fuzz [FUZZ_SECONDS=600]: a clang build of its own with libFuzzer, ASan
# and UBSan. New inputs go to $(FUZZ_BUILD)/corpus; fuzz/corpus holds the seeds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14

.PHONY: fuzz
fuzz: setup
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/crashes
	$(FUZZ_BUILD)/bitmap_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus fuzz/corpus
