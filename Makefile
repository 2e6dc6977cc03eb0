# make test  - install missing packages, build both sanitizer builds side by side, run every test in each
# make run   - build the release build and start the program against the simulated peers (tools/run_demo.py);
#              make run DRINKS=1 starts the drinks dispenser instead of the sunbeds
# make bench - build the benchmarks (not part of the tests)
# make fuzz  - build the fuzz targets with libFuzzer (clang)
JOBS ?= $(shell nproc)
ASAN := build/asan
TSAN := build/tsan
REL := build/release
# The address and the thread sanitizer build run at the same time, each with half the jobs: first
# both compile, then both run their tests. Each one's output is shown whole when it is done; when a test
# fails, the end of the log names it again with the end of its output.
HALF := $(shell echo $$(( $(JOBS) > 1 ? $(JOBS) / 2 : 1 )))
BOTH := $(MAKE) --no-print-directory -j2 --output-sync=target JOBS=$(HALF)

.PHONY: test run deps bench fuzz clean build-asan build-tsan test-asan test-tsan

deps:
	bash scripts/install-deps.sh

$(ASAN)/build.ninja: | deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON

$(TSAN)/build.ninja: | deps
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_TSAN=ON

test: deps $(ASAN)/build.ninja $(TSAN)/build.ninja
	$(BOTH) build-asan build-tsan
	$(BOTH) -k test-asan test-tsan || { bash scripts/show-failed-tests.sh $(ASAN) $(TSAN); exit 1; }

build-asan build-tsan: build-%:
	cmake --build build/$* -j $(JOBS)

test-asan:
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# Reports end the test at the first one; the suppressions name only the font libraries' own threads.
test-tsan:
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
		ctest --output-on-failure -j $(JOBS) --timeout 600

$(REL)/build.ninja: | deps
	cmake -S . -B $(REL) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

run: deps $(REL)/build.ninja
	cmake --build $(REL) -j $(JOBS) --target vek vek_settings
	/usr/bin/python3 tools/run_demo.py --build $(REL) $(if $(DRINKS),--drinks)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEK_BENCH=ON -DVEK_TESTS=OFF
	cmake --build build/bench -j $(JOBS)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVEK_FUZZ=ON -DVEK_TESTS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
	cmake --build build/fuzz -j $(JOBS)

clean:
	rm -rf build
