# Three entry points: `make run`, `make test` and `make console`. Each installs what is missing
# (Debian, as root), configures and builds first.
BUILD ?= build
JOBS ?= $(shell nproc)
RUN_ROOT ?= run
PACKAGES = cmake g++ make pkg-config libasio-dev libsqlite3-dev libpugixml-dev zlib1g-dev \
           libssl-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev ccache
# Only for tools/screenshots.sh: a virtual X server and a Japanese font.
SCREENSHOT_PACKAGES = xvfb xauth fonts-ipafont-gothic

.PHONY: all deps build run test console screenshots bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	tools/prepare_root.sh $(BUILD)/bin $(RUN_ROOT)
	$(BUILD)/bin/morvane --root $(RUN_ROOT)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

console: build
	$(BUILD)/bin/brandel

screenshots: build
	@missing=""; for p in $(SCREENSHOT_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
	tools/screenshots.sh $(BUILD)

bench: build
	@echo "Benchmarks are in $(BUILD)/bin/bench_*; see bench/RESULTS.md for the commands."

clean:
	rm -rf $(BUILD)
