# Two commands matter: `make play` and `make test`. Everything else is a step of those.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build and the tests need (see DESIGN.md, Dependencies).
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
            fonts-dejavu-core libgl1-mesa-dev libglm-dev nlohmann-json3-dev libsqlite3-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth chromium

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build build-debug play test bench clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
	@command -v npm >/dev/null || { $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y nodejs npm; }
	@# The browser test's DevTools client, exactly as its lock file pins it; no install scripts run.
	@[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] || \
	  (cd tests/web && npm ci --no-audit --no-fund --ignore-scripts)

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug-asan >/dev/null
	cmake --build --preset debug-asan -j $(JOBS)

play: build
	./build/release/overtake $(ARGS)

test: build-debug
	ctest --preset debug-asan -j $(JOBS)

bench: build
	./build/release/overtake_bench

clean:
	rm -rf build
