# The front door: `make run` starts the program, `make test` runs every test.
# Both first install the Debian packages that are missing, then configure and
# build the Release build in build/.

ROOT := $(patsubst %/,%,$(dir $(abspath $(lastword $(MAKEFILE_LIST)))))
BUILD := $(ROOT)/build
PACKAGES := g++ cmake make libntl-dev libgmp-dev libgtest-dev primesieve-bin
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: run test build packages

# Starts the program in the current directory, where its list files live.
# Status 1 is the program's normal end ([0] or end of input), not a failure.
run: build
	@$(BUILD)/premiers || [ $$? -eq 1 ]

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2

build: packages
	cmake -S $(ROOT) -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j2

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
