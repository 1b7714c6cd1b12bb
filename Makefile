# Top-level entry points.  `make check` and `make run` do all set-up on a
# fresh machine: missing packages are installed, the tree is configured and
# built, then the tests run or the debugger starts.

BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build check unit-check fuzz-check sanitizer-check \
	run clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

unit-check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DKIV_FUZZ=ON -DKIV_FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE_ARGS)

# The fuzz targets, built with clang and AddressSanitizer, each run briefly.
fuzz-check: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS) -L fuzz --no-tests=ignore

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DKIV_SANITIZE=ON $(CMAKE_ARGS)

# The unit and end-to-end tests again, built with AddressSanitizer, UBSan
# and LeakSanitizer (see KIV_SANITIZE): every report fails its test.  The
# allocator may return null because the allocation tests make it fail on
# purpose.
SANITIZER_ENV = \
	ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp

sanitizer-check: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure \
	  -j $(JOBS)

check: unit-check fuzz-check sanitizer-check

run: build
	@if [ -x $(BUILD)/bin/kiv ]; then \
	  exec $(BUILD)/bin/kiv --data-directory=$(BUILD)/data-directory \
	    $(BUILD)/examples/hello; \
	else \
	  echo "kiv is not built yet: the debugger program does not exist in this tree." >&2; \
	  exit 1; \
	fi

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)
