# Top-level entry points.  `make check` and `make run` do all set-up on a
# fresh machine: missing packages are installed, the tree is configured and
# built, then the tests run or the debugger starts.

BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build check unit-check fuzz-check run clean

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

check: unit-check fuzz-check

run: build
	@if [ -x $(BUILD)/bin/kiv ]; then \
	  exec $(BUILD)/bin/kiv $(BUILD)/examples/hello; \
	else \
	  echo "kiv is not built yet: the debugger program does not exist in this tree." >&2; \
	  exit 1; \
	fi

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
