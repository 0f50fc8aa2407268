# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: all setup configure build test bench play format clean fuzz soak

all: build

setup:
	@bash scripts/setup.sh

configure:
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: setup
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every hot path against its peer in the same run, as one table (BENCH_FLAGS=--readme bench/README.md
# also records it there). Not part of `test`: that only builds the benchmarks and smoke-runs them.
bench: setup
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@python3 bench/run.py $(BUILD_DIR) $(BENCH_FLAGS)

play: setup
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@$(BUILD_DIR)/bin/ashvale

# Every fuzz target in turn for FUZZ_SECONDS each (clang, libFuzzer, ASan + UBSan), then one table.
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@python3 tests/fuzz/run_fuzz.py build-fuzz $(FUZZ_SECONDS)

# The long reliability runs: SOAK_FRAMES frames of play with saves and reloads, and SOAK_KILLS kills
# of the game while it saves. CI runs short versions of both.
SOAK_FRAMES ?= 100000
SOAK_KILLS ?= 300
soak: setup
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@ASH_SOAK_FRAMES=$(SOAK_FRAMES) ASH_KILL_ROUNDS=$(SOAK_KILLS) $(BUILD_DIR)/bin/test_reliability \
		--gtest_filter='Soak.*:*KilledWhileSaving*'

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-*
