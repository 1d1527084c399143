# Two commands matter: `make play` and `make test`. Everything else is a step of those.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build and the tests need (see DESIGN.md, Dependencies).
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
            fonts-dejavu-core libgl1-mesa-dev libglm-dev nlohmann-json3-dev libsqlite3-dev \
            libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth chromium

# The soak, the kill checks and the fuzz runner are scripts.
PACKAGES += python3

# The web build: Emscripten, tclsh for SQLite's one-file source, zlib for the page's icons
# (the libraries themselves come from Debian's source packages, tools/web/build-deps.sh).
PACKAGES += emscripten tcl zlib1g-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps build build-debug build-fuzz play test bench fuzz soak web play-web bench-web clean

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

test: build-debug web
	ctest --preset debug-asan -j $(JOBS)
	python3 tools/soak.py --seconds 420 --no-memory-check
	@# The page in headless Chromium, driven by touch over DevTools (tests/web/).
	node --test tests/web/server.test.mjs tests/web/browser.test.mjs tests/web/app.test.mjs

# libFuzzer targets (clang): `make fuzz SECONDS=N` runs each for N seconds from its corpus.
SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
build-fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	tools/fuzz.sh $(SECONDS)

# `make soak SECONDS=N`: the explorer plays N seconds of game time on the sanitizer build,
# then the game is killed a few hundred times while it saves.
SOAK_SECONDS ?= $(if $(filter command line,$(origin SECONDS)),$(SECONDS),1200)
soak: build-debug
	python3 tools/soak.py --seconds $(SOAK_SECONDS) --also-without-adverts
	OVERTAKE_KILLS=300 OVERTAKE_SAVE_KILLS=6 ./build/debug-asan/overtake_tests --gtest_filter='KillTest*'

# The game as a web page in build/web/: put that folder on any static https host (README).
# The libraries it needs are built once into WEB_DEPS_DIR (default build/web-deps) and reused.
web: deps
	JOBS=$(JOBS) tools/web/build-deps.sh
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves build/web/ on this machine only.
WEB_PORT ?= 8080
play-web: web
	@echo "The game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# One table of every performance figure, also written to docs/performance.md. The floor beside
# the game's window figures is a bare SDL2 + GL program that only clears and swaps.
bench: build
	@mkdir -p build/bench
	cc -O2 tools/minimal-gl.c -o build/bench/minimal-gl $$(pkg-config --cflags --libs sdl2) -lGL
	python3 tools/bench_table.py

# The web build's frame rate, first frame and download beside the window build's (tests/web/).
bench-web: build web
	node tests/web/bench-web.mjs

clean:
	rm -rf build
