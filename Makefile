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

# Runs the settings-reader fuzz target, then the drawing-reader one (read, write, read back), then
# the menu-file importers (leak checks off: the font library keeps its caches), for FUZZ_SECONDS
# each (needs a clang compiler).
# Then the compound-file reader and writer (read, add a stream, write, read back); last the DCL
# reader (one second per input: no file may expand for longer), the plug-in's file functions over
# special files, and profile import.
FUZZ_SECONDS ?= 60
fuzz: configure
	@command -v clang++ >/dev/null || bash scripts/install-deps.sh scripts/debian-packages-fuzz.txt
	cmake $(BUILD) >/dev/null
	cmake --build $(BUILD) --target fuzz_xml_settings fuzz_drawing_reader fuzz_menu_import
	mkdir -p $(BUILD)/fuzz/corpus $(BUILD)/fuzz/drawing-corpus $(BUILD)/fuzz/menu-corpus
	$(BUILD)/fuzz/fuzz_xml_settings -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 $(BUILD)/fuzz/corpus tests/fuzz/corpus
	$(BUILD)/fuzz/fuzz_drawing_reader -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 $(BUILD)/fuzz/drawing-corpus tests/fuzz/drawing-corpus
	ASAN_OPTIONS=detect_leaks=0 $(BUILD)/fuzz/fuzz_menu_import -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=4096 $(BUILD)/fuzz/menu-corpus tests/fuzz/menu-corpus
	cmake --build $(BUILD) --target fuzz_compound_file
	mkdir -p $(BUILD)/fuzz/storage-corpus
	$(BUILD)/fuzz/fuzz_compound_file -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 $(BUILD)/fuzz/storage-corpus tests/fuzz/storage-corpus
	cmake --build $(BUILD) --target fuzz_dcl_reader fuzz_tolvane_paths fuzz_profile_import
	mkdir -p $(BUILD)/fuzz/dcl-corpus $(BUILD)/fuzz/tolvane-corpus $(BUILD)/fuzz/profile-corpus
	$(BUILD)/fuzz/fuzz_dcl_reader -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=1 -rss_limit_mb=1024 $(BUILD)/fuzz/dcl-corpus tests/fuzz/dcl-corpus
	$(BUILD)/fuzz/fuzz_tolvane_paths -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=1 $(BUILD)/fuzz/tolvane-corpus tests/fuzz/tolvane-corpus
	ASAN_OPTIONS=detect_leaks=0 $(BUILD)/fuzz/fuzz_profile_import -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=4096 $(BUILD)/fuzz/profile-corpus tests/fuzz/profile-corpus

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
