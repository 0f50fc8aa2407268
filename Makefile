# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))

.PHONY: all setup configure build test play format clean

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

play: setup
	@$(MAKE) --no-print-directory build PRESET=$(PRESET)
	@$(BUILD_DIR)/bin/ashvale

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-*
