# Front door of the build: everything goes through CMake + Ninja in build/.
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_EXECUTIONS ?= 10000000
# Extra CMake settings for the build folder, e.g. CMAKE_FLAGS=-DZENTREL_WERROR=ON.
CMAKE_FLAGS ?=

.PHONY: all build run test bench fuzz fuzz-build fuzz-long install deb clean deps pictures abi-baseline \
  web web-test

all: build

deps:
	@tools/deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/scrtest

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The shared libraries' ABI as the baseline that CI compares with (tools/abi-check), after a
# change to it that is meant.
abi-baseline: build
	tools/abi-check $(BUILD) --update

# The README's pictures of scrtest screens, redrawn from scrtest itself.
pictures: build
	$(BUILD)/bin/readme_pictures doc

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF \
	  -DZENTREL_INSTALL=OFF
	cmake --build build-bench -j $(JOBS)
	bench/run build-bench

# Every library instrumented; `make fuzz` runs all targets at once for FUZZ_SECONDS, `make
# fuzz-long` in rounds on 8 workers until together they reach FUZZ_EXECUTIONS.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZENTREL_FUZZ=ON -DZENTREL_TESTS=OFF -DZENTREL_BENCH=OFF -DZENTREL_INSTALL=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)

fuzz: fuzz-build
	fuzz/run build-fuzz $(FUZZ_SECONDS)

fuzz-long: fuzz-build
	WORKERS=8 fuzz/run build-fuzz long $(FUZZ_EXECUTIONS)

# scrtest and the examples as single-file web pages in build-web/ (Debian's emscripten), and
# `make web-test` tests them in headless Chromium. Debian's emcc finds its node modules only
# through NODE_PATH when the node on PATH is another one.
WEB_NODE_PATH ?= /usr/share/nodejs
WEB_CMAKE_FLAGS ?=
web:
	@tools/deps web
	NODE_PATH=$(WEB_NODE_PATH) emcmake cmake -S . -B build-web -G Ninja \
	  -DCMAKE_BUILD_TYPE=MinSizeRel $(WEB_CMAKE_FLAGS)
	NODE_PATH=$(WEB_NODE_PATH) cmake --build build-web -j $(JOBS)

web-test:
	@tools/deps web-test
	$(MAKE) web WEB_CMAKE_FLAGS=-DZENTREL_WEB_TESTS=ON
	ctest --test-dir build-web --output-on-failure

# Needs only a compiler, CMake and ncursesw: its own build, without tests or benchmarks.
install:
	cmake -S . -B build-install -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF -DZENTREL_BENCH=OFF
	cmake --build build-install -j $(JOBS)
	cmake --install build-install $(if $(PREFIX),--prefix $(PREFIX))

# Debian packages (libzentrel1, libzentrel-dev, zentrel) in build-deb/, built by Debian's own
# tools from a copy of the tree, and checked by lintian.
deb: deps
	rm -rf build-deb && mkdir -p build-deb/zentrel
	git ls-files -z -co --exclude-standard | \
	  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C build-deb/zentrel -xf -
	cd build-deb/zentrel && DEB_BUILD_OPTIONS=parallel=$(JOBS) dpkg-buildpackage -b -us -uc
	lintian --fail-on error build-deb/*.changes

clean:
	rm -rf $(BUILD) build-bench build-fuzz build-asan build-install build-clang build-deb build-web
