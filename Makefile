# The front door: `make run` starts the program, `make test` runs every test,
# `make fuzz` runs the fuzz targets for a bounded time. Each first installs the
# Debian packages that are missing, then configures and builds what it needs:
# the Release build in build/, the sanitized build in build-asan/ (make test
# runs the tests in both) and the libFuzzer build in build-fuzz/.

ROOT := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
BUILD := $(ROOT)/build
ASAN_BUILD := $(ROOT)/build-asan
FUZZ_BUILD := $(ROOT)/build-fuzz
# How long make fuzz runs each target, in seconds.
FUZZ_SECONDS ?= 60
# How long make soak runs the soak test, in seconds.
SOAK_SECONDS ?= 600
# clang with its runtimes builds the fuzz targets; llvm brings the symbolizer
# that puts file and line into a fuzz target's reports; clang-format keeps the
# style of .clang-format (make format, make format-check); libreadline-dev
# is the line editing at a terminal.
PACKAGES := g++ cmake make libntl-dev libgmp-dev libreadline-dev libgtest-dev primesieve-bin strace \
            clang libclang-rt-14-dev llvm clang-format
# The benchmarks also need gnuplot for the plot and GNU time for peak memory.
BENCH_PACKAGES := gnuplot-nox time
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
# A sanitizer report aborts the process, so that no exit status a test
# expects from the program can hide it.
SANITIZER_ENV := ASAN_OPTIONS=abort_on_error=1 \
                 UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1
# The C++ files that make format and make format-check cover.
FORMAT_FILES = $(sort $(shell find $(ROOT)/src $(ROOT)/tests $(ROOT)/fuzz $(ROOT)/bench \
                              -type f \( -name '*.cpp' -o -name '*.h' \)))

.PHONY: run test fuzz soak bench build asan format format-check packages

# Starts the program in the current directory, where its list files live.
# Status 1 is the program's normal end ([0] or end of input), not a failure.
run: build
	@$(BUILD)/premiers || [ $$? -eq 1 ]

test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j2
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j2

fuzz: packages
	cmake -S $(ROOT) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DPREMIERS_FUZZ=ON -DPREMIERS_WERROR=ON \
	      -DPREMIERS_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j2
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j2

# The soak test alone (tests/soak_test.cpp), for longer than make test runs
# it: three programs in one directory under random signals, round after round.
soak: build
	PREMIERS_SOAK_SECONDS=$(SOAK_SECONDS) $(BUILD)/tests/premiers_tests --gtest_filter='Soak*'

# Times the workloads against their references and plots the scaling
# (bench/run.sh; BENCH_SCALE=1 adds the 150-million-prime list).
bench: build
	@for p in $(BENCH_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -qx 'install ok installed' \
	    || { $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$p || exit 1; }; \
	done
	$(ROOT)/bench/run.sh

build: packages
	cmake -S $(ROOT) -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPREMIERS_WERROR=ON
	cmake --build $(BUILD) -j2

# AddressSanitizer and UndefinedBehaviorSanitizer, with line numbers in the
# reports.
asan: packages
	cmake -S $(ROOT) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPREMIERS_SANITIZE=ON \
	      -DPREMIERS_WERROR=ON
	cmake --build $(ASAN_BUILD) -j2

# Rewrites the C++ files of src/, tests/, fuzz/ and bench/ in the style of
# .clang-format; format-check only reports the files that differ from it.
format: packages
	clang-format -i $(FORMAT_FILES)

format-check: packages
	clang-format --dry-run --Werror $(FORMAT_FILES)

# apt-get runs only when a package is missing.
packages:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -qx 'install ok installed' \
	    || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
