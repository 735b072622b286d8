# The two commands of the README:
#   make run   installs what is missing, builds and starts the program (with the
#              virtual module when no module is attached)
#   make test  installs what is missing, builds and runs every test
#   make install [PREFIX=/usr/local]  builds and installs the programs and the menu entry
#   make package  builds the Debian package build/quennix_*.deb
# `make` alone builds into build/.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all build deps run test install package clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@scripts/run.sh $(BUILD_DIR)

test: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD_DIR) && ctest --output-on-failure -j 2

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR)
