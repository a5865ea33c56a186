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

# vantrel's exit code is kept, but said first in vantrel's own words (its
# help lists every code), so make's error line after it does not read as a
# failed build.
run: build
	@./$(BUILD)/vantrel $(ARGS); code=$$?; \
	if [ $$code -ne 0 ]; then \
	  ./$(BUILD)/vantrel --help | awk -v code=$$code ' \
	    /^EXIT CODES/ { on = 1; next } /^$$/ { on = 0 } \
	    on && $$1 == code { name = $$2; sub(/^ *[0-9]+ +[A-Z]+ +/, ""); said = 1; \
	      printf "vantrel exited %d (%s): %s\n", code, name, $$0 } \
	    END { if (!said) printf "vantrel exited %d\n", code }' >&2; \
	fi; \
	exit $$code

clean:
	rm -rf $(BUILD)
