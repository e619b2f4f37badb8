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

# Every package any target needs, as CI has them; each target installs only its own.
deps:
	@tools/deps all

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

# The whole tree, tests and benchmarks included. A folder that `make run` started without them
# is given them.
build:
	@tools/deps build test
	@grep -qx 'ZENTREL_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt 2>/dev/null || \
	  $(CONFIGURE) -DZENTREL_TESTS=ON -DZENTREL_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# scrtest alone, needing only what builds and runs it; a new folder starts without the tests.
run:
	@tools/deps build
	@test -f $(BUILD)/build.ninja || \
	  $(CONFIGURE) -DZENTREL_TESTS=OFF -DZENTREL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target scrtest
	$(BUILD)/bin/scrtest

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The shared libraries' ABI as the baseline that CI compares with (tools/abi-check), after a
# change to it that is meant.
abi-baseline: build
	@tools/deps abi
	tools/abi-check $(BUILD) --update

# The README's pictures of scrtest screens, redrawn from scrtest itself.
pictures: build
	$(BUILD)/bin/readme_pictures doc

# The benchmarks in the two builds users get: -O2 with the Debian package's flags (as
# dpkg-buildflags gives them, the preprocessor's among them as debhelper passes them to CMake,
# or plain -g -O2 where it is missing) in build-bench-o2, and the Release build, -O3, in
# build-bench. bench/README.md says how to read the figures.
DEB_FLAGS = $(shell dpkg-buildflags --get CPPFLAGS 2>/dev/null) \
  $(shell dpkg-buildflags --get CXXFLAGS 2>/dev/null || echo -g -O2)
DEB_LDFLAGS = $(shell dpkg-buildflags --get LDFLAGS 2>/dev/null)
bench:
	@tools/deps build bench
	cmake -S . -B build-bench-o2 -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$(DEB_FLAGS)" \
	  -DCMAKE_C_FLAGS="$(DEB_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(DEB_LDFLAGS)" -DZENTREL_TESTS=OFF \
	  -DZENTREL_INSTALL=OFF
	cmake --build build-bench-o2 -j $(JOBS)
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF \
	  -DZENTREL_INSTALL=OFF
	cmake --build build-bench -j $(JOBS)
	bench/run build-bench-o2 build-bench

# Every library instrumented; `make fuzz` runs all targets at once for FUZZ_SECONDS, `make
# fuzz-long` in rounds on 8 workers until together they reach FUZZ_EXECUTIONS.
fuzz-build:
	@tools/deps build fuzz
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
	@tools/deps build
	cmake -S . -B build-install -DCMAKE_BUILD_TYPE=Release -DZENTREL_TESTS=OFF -DZENTREL_BENCH=OFF
	cmake --build build-install -j $(JOBS)
	cmake --install build-install $(if $(PREFIX),--prefix $(PREFIX))

# Debian packages (libzentrel1, libzentrel-dev, zentrel) in build-deb/, built by Debian's own
# tools from a copy of the tree, and checked by lintian.
deb:
	@tools/deps build deb
	rm -rf build-deb && mkdir -p build-deb/zentrel
	git ls-files -z -co --exclude-standard | \
	  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C build-deb/zentrel -xf -
	cd build-deb/zentrel && DEB_BUILD_OPTIONS=parallel=$(JOBS) dpkg-buildpackage -b -us -uc
	lintian --fail-on warning build-deb/*.changes

clean:
	rm -rf $(BUILD) build-bench build-bench-o2 build-fuzz build-asan build-install build-clang build-deb \
	  build-web
