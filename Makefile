# make play: install what is missing, build, start the game.  make test: the same, then run every test.
# make sanitize, make fuzz and make soak: the reliability runs (docs/RELIABILITY.md).
# SPDX-License-Identifier: GPL-3.0-or-later

# Each target installs only what it needs: building and playing first, the tools of the others on top.
# libxkbcommon-dev: Qt's build files look for it and would report it missing; fontconfig: the toolkit
# gives it the game's one face (toolkit/Font.cpp); libxau: the display is asked with the session's cookie
# before Qt starts (toolkit/Display.cpp); libxcb with xcb-randr and xcb-xrm: the X display, its monitors and
# Xft.dpi asked before Qt starts (toolkit/Display.cpp), the X11 window manager asked for a window's frame
# before it is shown (toolkit/X11WindowManager.cpp) and a display whether it still answers
# (toolkit/DisplayLoss.cpp); libx11: a connection that Xlib finds broken is told in one line of ours
# (toolkit/DisplayLoss.cpp); qt6-wayland: native Wayland where no X display answers; libacl1-dev: the
# launcher's folder check reads the folders' ACLs (desktop/access/).
PACKAGES := cmake ninja-build g++ pkgconf qt6-base-dev libgl-dev libxkbcommon-dev libfontconfig-dev libxau-dev \
	libxcb1-dev libxcb-randr0-dev libxcb-xrm-dev libx11-dev fonts-liberation qt6-wayland libacl1-dev
# The test suite: GoogleTest, the benchmarks it smoke-runs, Xvfb for the install test's launcher and the
# real-window tests, openbox, fluxbox and i3 as their window managers, the X utilities they read the windows
# with, xrandr, which gives Xvfb monitors, wmctrl, which maximizes a window as a desktop does, xdotool, which
# presses keys as a keyboard does (the placement check plays a game to its end), weston, a Wayland
# compositor the start's tests run headless and end under the game, and the install
# tests' validators, .deb tools and lintian, and setfacl (acl) for their ACL entries.
TEST_PACKAGES := googletest libgtest-dev libbenchmark-dev libxcb-damage0-dev xvfb xauth openbox fluxbox i3-wm x11-utils \
	x11-xserver-utils wmctrl xdotool weston \
	desktop-file-utils appstream dpkg-dev file lintian acl
BENCH_PACKAGES := libbenchmark-dev xvfb xauth libxcb-damage0-dev
# dpkg-shlibdeps and file for CPack's .deb.
DEB_PACKAGES := dpkg-dev file

.PHONY: play test bench deps clean

# Qt wants a runtime folder, and where the session has none (CI, a shell under sudo) it makes one in the
# temporary folder and leaves it there: the tests then get one of their own, which goes again after them.
with_runtime = runtime=$$(mktemp -d) && trap 'rm -rf "$$runtime"' EXIT && XDG_RUNTIME_DIR="$${XDG_RUNTIME_DIR:-$$runtime}"

# apt-get runs as root, or through sudo for others. Where neither works (no sudo, or sudo refused), one line
# names what is missing and the command for root, and the target stops. sudo is asked first whether it lets
# this user in at all (sudo -v, which asks for the password where one is needed); what a refusing sudo says
# (not in sudoers, a wrong password, no terminal to ask on) is left out, as that one line says what to do.
deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    missing=$$(echo $$missing); \
	    if [ "$$(id -u)" -eq 0 ]; then as_root=; \
	    elif command -v sudo >/dev/null 2>&1 && sudo -v 2>/dev/null; then as_root=sudo; \
	    else as_root=none; fi; \
	    if [ "$$as_root" = none ] || ! { echo "Installing: $$missing"; \
	        $$as_root apt-get update && \
	        $$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; }; then \
	        echo "Missing packages: $$missing. Install them as root, then run make again: apt-get install $$missing" >&2; \
	        exit 1; \
	    fi; \
	fi

play: deps
	cmake --preset play
	cmake --build --preset play
	cd run && ../build/play/game/Spiel

test: PACKAGES += $(TEST_PACKAGES)
test: deps
	cmake --preset test
	cmake --build --preset test
	$(with_runtime) ctest --preset test --output-log build/test/ctest.txt

# make fast: the unit and scenario tests alone (a few seconds), after building what changed: ctest by itself
# would run the binaries of the last build.
.PHONY: fast
fast: PACKAGES += $(TEST_PACKAGES)
fast: deps
	cmake --preset test
	cmake --build --preset test
	$(with_runtime) ctest --preset fast

bench: PACKAGES += $(BENCH_PACKAGES)
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	bench/run.sh build/bench

# make check-format: every C++ source laid out as .clang-format says (Debian's clang-format 14); CI runs it.
.PHONY: check-format
check-format: PACKAGES += clang-format
check-format: deps
	tools/check-format.sh

# make tidy: clang-tidy (Debian's clang-tidy 14, .clang-tidy) on the production sources, in parallel, with the
# test preset's compile database; any finding fails it. CI runs it.
.PHONY: tidy
TIDY_JOBS ?= 6
TIDY_FOLDERS := facts random toolkit lot movers scores game picgen desktop
tidy: PACKAGES += $(TEST_PACKAGES) clang-tidy
tidy: deps
	cmake --preset test
	find $(TIDY_FOLDERS) -name '*.cpp' | sort | \
	    xargs -P $(TIDY_JOBS) -n 4 clang-tidy-14 -p build/test --quiet --warnings-as-errors='*'
	@echo "tidy: no findings"

# make fuzz: the highscore and the bitmap fuzzer (clang, libFuzzer, sanitizers) for FUZZ_SECONDS each; fails
# on any finding.
.PHONY: fuzz
FUZZ_SECONDS ?= 300
fuzz: PACKAGES += clang-14 libclang-rt-14-dev llvm-14
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j8
	fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# make sanitize: the whole suite built with the address, leak and undefined-behaviour sanitizers;
# any report fails it.
.PHONY: sanitize soak
sanitize: PACKAGES += $(TEST_PACKAGES)
sanitize: deps
	cmake --preset asan
	cmake --build --preset asan
	$(with_runtime) ctest --preset asan --output-log build/asan/ctest.txt

# make soak: a million ticks of whole games, under the sanitizers and in the test build, where
# resident memory is judged (a shorter soak is part of both suites).
SOAK_TICKS ?= 1000000
soak: PACKAGES += $(TEST_PACKAGES)
soak: deps
	cmake --preset test
	cmake --build --preset test --target spiel_soak
	cmake --preset asan
	cmake --build --preset asan --target spiel_soak
	$(with_runtime) SPIEL_SOAK_TICKS=$(SOAK_TICKS) ctest --preset test -R '^soak$$' --timeout 7200 --verbose \
	    --output-log build/test/soak.txt
	$(with_runtime) SPIEL_SOAK_TICKS=$(SOAK_TICKS) ctest --preset asan -R '^soak$$' --timeout 7200 --verbose \
	    --output-log build/asan/soak.txt

clean:
	rm -rf build

# make figures: the figures the docs quote, from what the last make test, sanitize, soak, fuzz and bench left in
# build/ (docs/RELIABILITY.md, docs/BENCHMARKS.md copy them).
.PHONY: figures
figures:
	tools/figures.sh build

# make install [PREFIX=…]: the game as a desktop game, by default for this user in ~/.local.
# make uninstall removes what the last make install wrote; make package builds the .deb in build/play/.
PREFIX ?= $(HOME)/.local

.PHONY: install uninstall package

install: deps
	cmake --preset play
	cmake --build --preset play
	cmake --install build/play --prefix "$(PREFIX)" --strip

uninstall:
	cmake --build --preset play --target uninstall

package: PACKAGES += $(DEB_PACKAGES)
package: deps
	cmake --preset play
	cmake --build --preset play --target package
