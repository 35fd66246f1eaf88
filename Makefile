# Top-level entry points. `make run` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test bench fuzz clean format install

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Installs the program folder, libKVT.so, the extension headers, kvt.pc and the CMake package
# config into PREFIX (see docs/extensions.md).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Builds only what the program needs, then starts it; without a screen it says how to run it.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target program
	@if [ -z "$${DISPLAY}$${WAYLAND_DISPLAY}$${QT_QPA_PLATFORM}" ]; then \
		echo "TARVEKQT needs a screen and this session has none (DISPLAY is not set)."; \
		echo "Run it on a virtual X server:  xvfb-run -a -s '-screen 0 1280x1024x24' $(BUILD)/bin/TARVEKQT"; \
		echo "or from a desktop session:     make run"; \
		exit 1; \
	fi
	$(BUILD)/bin/TARVEKQT

# The benchmarks are built (not run) with the tests, so that they keep building.
test: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@failed=""; for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; \
		"$$b" || failed="$$failed $${b##*/}"; done; \
		if [ -n "$$failed" ]; then echo "benchmarks failed:$$failed" >&2; exit 1; fi

# Builds the fuzz targets (a clang build of the readers of outside input, through ccache) and runs
# each for FUZZ_SECONDS, all of them even when one finds something, then prints a line per target
# and fails if any found something. FUZZ_SECONDS=0 replays each target's corpus once (as CI does).
FUZZ_SECONDS ?= 60
fuzz: configure
	cmake $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/fuzz.sh $(BUILD) $(FUZZ_SECONDS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
