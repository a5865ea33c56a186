# Every target does its own set-up, so each works on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DVANTREL_WERROR=ON

.PHONY: deps test-deps configure build test run clean fuzz fuzz-coverage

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

# The fuzz harnesses under clang, libFuzzer and the sanitizers, in their own
# build folder. RUN=NAME then fuzzes tests/fuzz/corpus/NAME for SECONDS, or
# for RUNS executions when that is given; new inputs gather in
# $(FUZZ_BUILD)/corpus/NAME and failures in $(FUZZ_BUILD)/crashes. To keep new
# inputs, merge them into the corpus by the edges they reach (hit counts
# would keep hundreds of near-copies):
#   $(FUZZ_BUILD)/tests/fuzz/fuzz_NAME -merge=1 -use_counters=0 -use_cmp=0 \
#     tests/fuzz/corpus/NAME $(FUZZ_BUILD)/corpus/NAME
FUZZ_BUILD ?= build-fuzz
SECONDS ?= 60
RUNS ?=
fuzz:
	scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DVANTREL_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
	cmake --build $(FUZZ_BUILD) --target fuzz_all -j $(JOBS)
ifneq ($(RUN),)
	mkdir -p $(FUZZ_BUILD)/corpus/$(RUN) $(FUZZ_BUILD)/crashes
	./$(FUZZ_BUILD)/tests/fuzz/fuzz_$(RUN) \
	  $(if $(RUNS),-runs=$(RUNS),-max_total_time=$(SECONDS)) \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/$(RUN)- \
	  $(FUZZ_BUILD)/corpus/$(RUN) tests/fuzz/corpus/$(RUN)
endif

# Line coverage of each reader by its kept corpus, from a replay build with
# clang's source coverage in a folder of its own.
FUZZ_COVERAGE_BUILD ?= build-fuzz-coverage
fuzz-coverage:
	scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_COVERAGE_BUILD) -DVANTREL_FUZZ=ON -DVANTREL_FUZZ_COVERAGE=ON \
	  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
	cmake --build $(FUZZ_COVERAGE_BUILD) --target fuzz_all -j $(JOBS)
	scripts/fuzz-coverage $(FUZZ_COVERAGE_BUILD) $(RUN)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(FUZZ_COVERAGE_BUILD)
