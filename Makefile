# Thin wrapper over CMake. `make play` and `make test` are the two commands a new
# checkout needs; both install the Debian packages first.
BUILD    ?= build
RELEASE  ?= build-release
FUZZDIR  ?= build-fuzz
SANITIZE ?= build-sanitize
GEN      := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS     ?= $(shell nproc)
WERROR   ?= $(if $(CI),ON,OFF)
FUZZ_SECONDS ?= 300
FUZZ_TARGETS ?= nrbf settings scene templates levels recording preferences
SOAK_LEVELS ?= 300
SOAK_MARGIN ?= 10

.PHONY: all deps build release play test package screenshots sanitize bench fuzz soak clean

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

# The window benchmark needs a display: without one, a virtual one (xvfb-run) with
# room for its 720 x 1280 window.
bench: deps
	cmake -S . -B $(RELEASE)-bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DIRONROAD_WERROR=$(WERROR) -DIRONROAD_TESTS=OFF
	cmake --build $(RELEASE)-bench -j $(JOBS) --target ironroad_bench
	if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s '-screen 0 800x1400x24' $(RELEASE)-bench/bench/ironroad_bench $(ARGS); \
	else $(RELEASE)-bench/bench/ironroad_bench $(ARGS); fi

# Coverage-guided fuzzing of every reader of outside input (fuzz/): the save file, the
# data files by kind, recordings and the switches file, FUZZ_SECONDS each, one after
# another, each seeded afresh from the shipped files (fuzz/seeds). Prints each target's
# executions and rate; a finding fails it and is left in fuzz-corpus/.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DIRONROAD_FUZZ=ON -DIRONROAD_TESTS=OFF -DIRONROAD_BENCH=OFF
	cmake --build $(FUZZDIR) -j $(JOBS) --target ironroad $(addprefix fuzz_,$(FUZZ_TARGETS))
	@status=0; for kind in $(FUZZ_TARGETS); do \
	  fuzz/run $(FUZZDIR) $$kind $(FUZZ_SECONDS) || status=1; \
	done; exit $$status

# SOAK_LEVELS levels of autoplay in one headless game of the sanitizer build, the save
# read back after each level and the resident memory checked every 20 (scripts/soak).
soak: deps $(SANITIZE)/CMakeCache.txt
	cmake --build $(SANITIZE) -j $(JOBS) --target ironroad
	scripts/soak $(SANITIZE) $(SOAK_LEVELS) $(SOAK_MARGIN)

clean:
	rm -rf $(BUILD) $(RELEASE) $(RELEASE)-bench $(FUZZDIR) $(SANITIZE)
