# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: all setup configure build test bench play format clean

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

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-*
