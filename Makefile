# Three entry points: `make run`, `make test` and `make console`. Each installs what is missing
# (Debian, as root), configures and builds first.
SHELL := /bin/bash
# ccache, where present, shares compiled objects between clones of the tree (CI builds a fresh
# clone): paths are taken relative to the tree and the working directory is not hashed.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
# Sources built on a precompiled header are cached too (see cmake/Precompiled.cmake).
export CCACHE_SLOPPINESS ?= pch_defines,time_macros
BUILD ?= build
JOBS ?= $(shell nproc)
RUN_ROOT ?= run
PACKAGES = cmake g++ make pkg-config libasio-dev libsqlite3-dev libpugixml-dev zlib1g-dev \
           libssl-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev ccache lld \
           libpq-dev postgresql tshark systemd python3 dpkg-dev python3-prometheus-client chromium
# Only for `make sanitize` and `make fuzz`: clang and its sanitizer and libFuzzer runtimes.
SANITIZE_PACKAGES = clang libclang-rt-dev
SANITIZE_BUILD ?= build-asan
# Seconds each fuzz harness runs in `make sanitize` (CI); `make fuzz FUZZ_SECONDS=3600` for a long run.
FUZZ_SECONDS ?= 10
FUZZERS = frame_fuzzer session_fuzzer table_fuzzer map_db_fuzzer xml_fuzzer score_fuzzer settings_fuzzer
# alloc_dealloc_mismatch=0: Debian's standalone Asio frees its recycled handler memory with free()
# under clang where it took it with operator new (inside Asio; nothing of ours).
export ASAN_OPTIONS ?= halt_on_error=1:detect_leaks=1:alloc_dealloc_mismatch=0
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1
# Only for tools/screenshots.sh: a virtual X server and a Japanese font.
SCREENSHOT_PACKAGES = xvfb xauth fonts-ipafont-gothic
# Only for `make coverage`: clang, and llvm-profdata and llvm-cov to read the profiles.
COVERAGE_PACKAGES = clang libclang-rt-dev llvm
COVERAGE_BUILD ?= build-cov

# Installs the Debian packages of the list that are missing (as root, apt-get).
define install_missing
@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
fi
endef

.PHONY: all deps build run test console screenshots bench clean sanitize fuzz sanitize-build dissector deb coverage

all: build

# tshark (the dissector's tests) is installed without a capture group: the tests read files.
deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  echo "wireshark-common wireshark-common/install-setuid boolean false" | debconf-set-selections; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	@launcher=""; command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $$launcher

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The Wireshark dissector of our protocol, generated from the protocol layer's wire layouts.
dissector: build
	$(BUILD)/bin/make-dissector $(BUILD)/morvane.lua
	@echo "Wrote $(BUILD)/morvane.lua (see README: Looking at the wire)."

# The Debian package (see README: Running as a service), written to $(BUILD)/.
deb: build
	cd $(BUILD) && cpack -G DEB

run: build
	tools/prepare_root.sh $(BUILD)/bin $(RUN_ROOT)
	$(BUILD)/bin/morvane --root $(RUN_ROOT)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

console: build
	$(BUILD)/bin/brandel

screenshots: build
	$(call install_missing,$(SCREENSHOT_PACKAGES))
	tools/screenshots.sh $(BUILD)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@echo "Benchmarks are in $(BUILD)/bin/bench_*; see bench/RESULTS.md for the commands."

# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, the fuzz harnesses,
# and the benchmarks so that they keep compiling; the Qt console is left out) and the whole test
# suite on it, then a short run of each harness.
sanitize-build: deps
	$(call install_missing,$(SANITIZE_PACKAGES))
	@launcher=""; command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; \
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ $$launcher \
	  -DMORVANE_SANITIZE=ON -DMORVANE_FUZZ=ON -DMORVANE_CONSOLE=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target all benchmarks

sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory fuzz

# Each harness for FUZZ_SECONDS from its seed corpus (new inputs go to $(SANITIZE_BUILD)/corpus).
fuzz: sanitize-build
	@for f in $(FUZZERS); do \
	  mkdir -p $(SANITIZE_BUILD)/corpus/$$f; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  if $(SANITIZE_BUILD)/bin/$$f -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
	      -artifact_prefix=$(SANITIZE_BUILD)/ $(SANITIZE_BUILD)/corpus/$$f fuzz/corpus/$$f > $(SANITIZE_BUILD)/$$f.log 2>&1; then \
	    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" $(SANITIZE_BUILD)/$$f.log; \
	  else \
	    tail -60 $(SANITIZE_BUILD)/$$f.log; echo "$$f: finding (see $(SANITIZE_BUILD)/$$f.log)"; exit 1; \
	  fi; \
	done

# Which lines and branches of each layer the whole test suite reaches, and each fuzz harness on its
# seed corpus (and on what `make fuzz` grew), with the request handlers no harness reaches:
# $(COVERAGE_BUILD)/coverage.md (clang source-based coverage; the console is left out).
coverage: deps
	$(call install_missing,$(COVERAGE_PACKAGES))
	@launcher=""; command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; \
	cmake -S . -B $(COVERAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ $$launcher \
	  -DMORVANE_COVERAGE=ON -DMORVANE_FUZZ=ON -DMORVANE_CONSOLE=OFF
	cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	tools/coverage.sh $(COVERAGE_BUILD) $(JOBS) "$(FUZZERS)" $(SANITIZE_BUILD)/corpus

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(COVERAGE_BUILD)
