# The front door: `make run` starts the program, `make test` runs every test,
# `make fuzz` runs the fuzz targets for a bounded time, `make install`,
# `make uninstall` and `make package` install it, remove it again or make a
# Debian package of it. Each but uninstall first installs the Debian packages
# that it needs and that are missing, then configures and builds what it
# needs: the Release build in build/, the sanitized build in build-asan/
# (make test runs the tests in both) and the libFuzzer build in build-fuzz/.

ROOT := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
BUILD := $(ROOT)/build
ASAN_BUILD := $(ROOT)/build-asan
FUZZ_BUILD := $(ROOT)/build-fuzz
# How long make fuzz runs each target, in seconds.
FUZZ_SECONDS ?= 60
# How long make soak runs the soak test, in seconds.
SOAK_SECONDS ?= 600
# How many random sessions make differential compares with the pinned build.
DIFF_RUNS ?= 5000
# Where make install puts bin/premiers and share/man/man1/premiers.1.gz.
PREFIX ?= /usr/local
# The Debian packages of each target; a target installs only its own set.
# The program needs the compiler, CMake, make and the libraries it links.
PACKAGES_run := g++ cmake make libntl-dev libgmp-dev libprimecount-dev libprimesieve-dev libreadline-dev libncurses-dev libflint-dev libpari-dev
# The tests: GoogleTest, primesieve's and primecount's commands as references, strace
# for the power-cut simulation, tmux for the terminal tests, groff and man for
# the man page's check.
PACKAGES_test := $(PACKAGES_run) libgtest-dev primesieve-bin primecount strace tmux groff-base man-db
# clang with its runtimes builds the fuzz targets; llvm brings the symbolizer
# that puts file and line into a fuzz target's reports.
PACKAGES_fuzz := $(PACKAGES_run) clang libclang-rt-14-dev llvm
# The benchmarks: primesieve and primecount as references, gnuplot for the plot, GNU time
# for peak memory.
PACKAGES_bench := $(PACKAGES_run) primesieve-bin primecount pari-gp gnuplot-nox time
# CPack's Debian generator: dpkg-shlibdeps (dpkg-dev) and file find the
# package's dependencies.
PACKAGES_package := $(PACKAGES_run) dpkg-dev file
# clang-format keeps the style of .clang-format.
PACKAGES_format := clang-format
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)
# A sanitizer report aborts the process, so that no exit status a test
# expects from the program can hide it.
SANITIZER_ENV := ASAN_OPTIONS=abort_on_error=1 \
                 UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1
# The C++ files that make format and make format-check cover.
FORMAT_FILES = $(sort $(shell find $(ROOT)/src $(ROOT)/tests $(ROOT)/fuzz $(ROOT)/bench \
                              -type f \( -name '*.cpp' -o -name '*.h' \)))
# Configures the Release build in build/.
CONFIGURE_RELEASE := cmake -S $(ROOT) -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPREMIERS_WERROR=ON
PACKAGE_SETS := run test fuzz bench package format

.PHONY: run test test-sanitized fuzz soak differential bench build asan format format-check program install uninstall package \
        $(addprefix packages-,$(PACKAGE_SETS))

# Starts the program in the current directory, where its list files live.
# Status 1 is the program's normal end ([0] or end of input), not a failure.
run: program
	@$(BUILD)/premiers || [ $$? -eq 1 ]

# A build without GoogleTest has no tests: ctest then fails instead of
# passing on nothing. make test runs the suite in the Release build, in
# minutes; make test-sanitized runs it again in the sanitized build, which
# takes longer (continuous integration runs both).
test: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j2

test-sanitized: asan
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j2

fuzz: packages-fuzz
	cmake -S $(ROOT) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DPREMIERS_FUZZ=ON -DPREMIERS_WERROR=ON \
	      -DPREMIERS_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j2
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j2

# The soak test alone (tests/soak_test.cpp), for longer than make test runs
# it: three programs in one directory under random signals, round after round.
soak: build
	PREMIERS_SOAK_SECONDS=$(SOAK_SECONDS) $(BUILD)/tests/premiers_tests --gtest_filter='Soak*'

# The differential test alone (tests/differential_test.cpp), with more
# random sessions than make test runs.
differential: build
	PREMIERS_DIFF_RUNS=$(DIFF_RUNS) $(BUILD)/tests/premiers_tests --gtest_filter='Differential*'

# Times the workloads against their references and plots the scaling
# (bench/run.sh; BENCH_SCALE=1 adds the 150-million-prime list).
bench: packages-bench program
	cmake --build $(BUILD) -j2
	$(ROOT)/bench/run.sh

# The program and its man page alone, without the tests.
program: packages-run
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j2 --target premiers premiers_man_page

# Everything in build/: the program, the tests and the benchmarks' references.
build: packages-test
	$(CONFIGURE_RELEASE)
	cmake --build $(BUILD) -j2

# bin/premiers and its man page under PREFIX (DESTDIR, when set, is put in
# front of it), the binary stripped.
install: program
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Removes what make install put under PREFIX (and DESTDIR): the binary and
# the man page, the paths of cmake/install.cmake; the folders stay, as they
# may hold other programs. The list files of the users are not touched.
uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/premiers $(DESTDIR)$(PREFIX)/share/man/man1/premiers.1.gz

# The Debian package build/premiers_<version>_<architecture>.deb, which
# installs under /usr.
package: packages-package program
	cd $(BUILD) && cpack --config CPackConfig.cmake

# AddressSanitizer and UndefinedBehaviorSanitizer, with line numbers in the
# reports.
asan: packages-test
	cmake -S $(ROOT) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPREMIERS_SANITIZE=ON \
	      -DPREMIERS_WERROR=ON
	cmake --build $(ASAN_BUILD) -j2

# Rewrites the C++ files of src/, tests/, fuzz/ and bench/ in the style of
# .clang-format; format-check only reports the files that differ from it.
format: packages-format
	clang-format -i $(FORMAT_FILES)

format-check: packages-format
	clang-format --dry-run --Werror $(FORMAT_FILES)

# packages-run, packages-test, ...: the set of PACKAGES_<name>; apt-get runs
# only when one of them is missing.
$(addprefix packages-,$(PACKAGE_SETS)): packages-%:
	@missing=""; \
	for p in $(PACKAGES_$*); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -qx 'install ok installed' \
	    || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
