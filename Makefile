# Thin wrapper over CMake. `make play` and `make test` are the two commands a new
# checkout needs; both install the Debian packages first.
BUILD    ?= build
RELEASE  ?= build-release
FUZZDIR  ?= build-fuzz
SANITIZE ?= build-sanitize
GEN      := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS     ?= $(shell nproc)
WERROR   ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 600

.PHONY: all deps build release play test package screenshots sanitize bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIRONROAD_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) $(GEN) -DCMAKE_BUILD_TYPE=Release -DIRONROAD_WERROR=$(WERROR) \
	  -DIRONROAD_TESTS=OFF -DIRONROAD_BENCH=OFF

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target ironroad

play: release
	$(RELEASE)/ironroad $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package of the release build ($(RELEASE)/ironroad_<version>_<arch>.deb),
# then installed, unpacked and played from fresh trees.
package: release
	cmake --build $(RELEASE) -j $(JOBS) --target package
	cmake --build $(RELEASE) --target check-package

# A picture of every screen in docs/screenshots, drawn offscreen from runs the
# autopilot records afresh (scripts/screenshots says how each is found).
screenshots: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target ironroad
	scripts/screenshots $(BUILD)/ironroad docs/screenshots

# The tests and the game (headless, then drawn offscreen) under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the target (tests/sanitize/run).
$(SANITIZE)/CMakeCache.txt:
	cmake -S . -B $(SANITIZE) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIRONROAD_WERROR=$(WERROR) \
	  -DIRONROAD_SANITIZE=ON -DIRONROAD_BENCH=OFF

sanitize: deps $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS)
	tests/sanitize/run $(SANITIZE) $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE)-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DIRONROAD_WERROR=$(WERROR) -DIRONROAD_TESTS=OFF
	cmake --build $(RELEASE)-bench -j $(JOBS) --target ironroad_bench
	$(RELEASE)-bench/bench/ironroad_bench $(ARGS)

# Coverage-guided fuzzing of the save-file reader, seeded with the fixture saves.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DIRONROAD_FUZZ=ON -DIRONROAD_TESTS=OFF -DIRONROAD_BENCH=OFF
	cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_nrbf
	@ls tests/fixtures/nrbf/*.data >/dev/null 2>&1 || { echo "fuzz: no seed saves in tests/fixtures/nrbf" >&2; exit 1; }
	mkdir -p fuzz-corpus/nrbf && cp -n tests/fixtures/nrbf/*.data fuzz-corpus/nrbf/ 2>/dev/null || true
	$(FUZZDIR)/fuzz/fuzz_nrbf -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -timeout=10 \
	  -dict=fuzz/nrbf.dict fuzz-corpus/nrbf

clean:
	rm -rf $(BUILD) $(RELEASE) $(RELEASE)-bench $(FUZZDIR) $(SANITIZE)
