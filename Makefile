# Every target does its own set-up, so each works on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DVANTREL_WERROR=ON

.PHONY: deps test-deps configure build test run clean

deps:
	scripts/install-deps

test-deps:
	scripts/install-deps --test

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: test-deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	./$(BUILD)/vantrel $(ARGS)

clean:
	rm -rf $(BUILD)
