# The two commands of the README:
#   make run   installs what is missing, builds and starts the program (with the
#              virtual module when no module is attached)
#   make test  installs what is missing, builds and runs every test
#   make bench builds and runs the drawing, measurement and history benchmarks
#              (five repetitions, the variants interleaved in one process) and
#              the import benchmarks (three repetitions) and prints their ratios,
#              then times the decoders against sigrok-cli's on 10 million samples
#   make install [PREFIX=/usr/local]  builds and installs the programs and the menu entry
#   make package  builds the Debian package build/quennix_*.deb
# `make` alone builds into build/.
# Beside them, for CI and hostile input:
#   make test-sanitize  the whole suite built with ASan and UBSan (preset
#                       "sanitize", in build-sanitize/)
#   make fuzz           builds the fuzz targets (preset "fuzz", in build-fuzz/)
#                       and runs each for FUZZ_SECONDS seconds (default 60)
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all build deps run test test-sanitize fuzz bench soak install package clean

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

test-sanitize: deps
	@[ -f build-sanitize/CMakeCache.txt ] || cmake --preset sanitize
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j 2

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz.sh

# Long runs against the virtual module with 32000 samples; not part of `make test`:
# `quennix-cli monitor` unpaced for SOAK_CAPTURES captures (memory, log and
# history), paced at 500000 baud for SOAK_PACED_CAPTURES (its rate), then the
# window in auto mode at 500000 baud for SOAK_WINDOW_CAPTURES (0 leaves it out).
SOAK_CAPTURES ?= 2000
SOAK_PACED_CAPTURES ?= 500
SOAK_WINDOW_CAPTURES ?= $(SOAK_CAPTURES)

soak: deps
	@$(MAKE) --no-print-directory build
	$(BUILD_DIR)/tests/soak/quennix-monitor-soak unpaced $(SOAK_CAPTURES)
	$(BUILD_DIR)/tests/soak/quennix-monitor-soak paced $(SOAK_PACED_CAPTURES)
	@[ "$(SOAK_WINDOW_CAPTURES)" = 0 ] || SOAK_CAPTURES=$(SOAK_WINDOW_CAPTURES) $(BUILD_DIR)/tests/soak/quennix-soak

BENCH_FLAGS = --benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true \
	--benchmark_report_aggregates_only=true --benchmark_out_format=json

# The benchmarks of `make bench`, each written to $(BUILD_DIR)/bench-NAME.json
# and paired by scripts/bench-ratios.py; the imports take fewer repetitions.
BENCHES = redraw measure measurewindow history rules historysearch

bench: deps
	@$(MAKE) --no-print-directory $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(addprefix bench_,$(BENCHES)) bench_import \
		make_bus_capture quennix-cli
	cd $(BUILD_DIR) && for name in $(BENCHES); do \
		bench/bench_$$name $(BENCH_FLAGS) --benchmark_out=$(abspath $(BUILD_DIR))/bench-$$name.json || exit 1; done
	cd $(BUILD_DIR) && bench/bench_import --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(abspath $(BUILD_DIR))/bench-import.json --benchmark_out_format=json
	scripts/bench-ratios.py $(foreach name,$(BENCHES) import,$(BUILD_DIR)/bench-$(name).json)
	scripts/bench-vs-sigrok.py $(BUILD_DIR)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
