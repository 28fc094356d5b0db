# The commands a user needs: `make run`, `make demo` and `make test`. All install what is missing first.
BUILD       ?= build
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Warnings as errors: CI sets ZF_WERROR=ON; a developer's own build may leave it off.
ZF_WERROR   ?= OFF

.PHONY: deps configure build run demo test test-sanitize test-tsan bench package clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DZF_WERROR=$(ZF_WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program alone; the tests and benchmarks wait for `make test`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target zeltafinder
	$(BUILD)/app/zeltafinder

# The program on a made-up machine (a wired card without link, mains power) shown to it alone, so
# that the whole wizard can be tried on any PC; see scripts/demo.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target zeltafinder
	scripts/demo $(BUILD)/app/zeltafinder

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DZF_SANITIZE=ON -DZF_BENCH=OFF"

test-tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DZF_TSAN=ON -DZF_BENCH=OFF"

# A Debian package of the program in $(BUILD): zeltafinder_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done
	bench/startup $(BUILD)

clean:
	rm -rf build build-asan build-tsan
