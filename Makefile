# make test  - install missing packages, build the sanitizer build in parallel, run every test
# make run   - build the release build and start the program against the simulated peers (tools/run_demo.py)
# make bench - build the benchmarks (not part of the tests)
# make fuzz  - build the fuzz targets with libFuzzer (clang)
JOBS ?= $(shell nproc)
ASAN := build/asan
REL := build/release

.PHONY: test run deps bench fuzz clean

deps:
	bash scripts/install-deps.sh

$(ASAN)/build.ninja: | deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON

test: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

$(REL)/build.ninja: | deps
	cmake -S . -B $(REL) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: deps $(REL)/build.ninja
	cmake --build $(REL) -j $(JOBS) --target vek vek_settings
	/usr/bin/python3 tools/run_demo.py --build $(REL)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEK_BENCH=ON -DVEK_TESTS=OFF
	cmake --build build/bench -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVEK_FUZZ=ON -DVEK_TESTS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
	cmake --build build/fuzz -j $(JOBS)

clean:
	rm -rf build
