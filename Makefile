# Two entry points: `make run` and `make test`. Both install what is missing (Debian, as root),
# configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
RUN_ROOT ?= run
PACKAGES = cmake g++ make pkg-config libasio-dev libsqlite3-dev libpugixml-dev zlib1g-dev \
           libssl-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev

.PHONY: all deps build run test bench clean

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

bench: build
	@echo "Benchmarks are in $(BUILD)/bin/bench_*; see bench/RESULTS.md for the commands."

clean:
	rm -rf $(BUILD)
