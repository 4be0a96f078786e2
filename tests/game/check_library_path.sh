#!/usr/bin/env bash
# The game binary finds its shared libraries where the system keeps them, never in the folder it runs in: a
# library of the same name lying in the run folder (or any folder the player starts it from) is not loaded.
# Each folder the dynamic loader would try for a library found on a path of the binary's own gets a broken
# libQt6Widgets.so.6; the game, started there without a display, must still reach its own first line.
# check_library_path.sh <game binary> [more binaries whose search path is checked the same way]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Broken copies where an empty or relative search-path entry would lead the loader: the folder itself and
# the subfolders it appends for the machine's capabilities.
for sub in . glibc-hwcaps/x86-64-v4 glibc-hwcaps/x86-64-v3 glibc-hwcaps/x86-64-v2 tls/x86_64/x86_64 \
           tls/x86_64 tls x86_64/x86_64 x86_64; do
    mkdir -p "$tmp/$sub"
    printf 'not a library\n' >"$tmp/$sub/libQt6Widgets.so.6"
done

for binary in "$@"; do
    binary=$(realpath "$binary")
    (cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH "$binary") \
        >"$tmp/out" 2>"$tmp/err" && status=0 || status=$?
    if grep -q "error while loading shared libraries" "$tmp/err"; then
        fail "$binary loaded a library from the folder it runs in: $(cat "$tmp/err")"
    fi
    [ "$binary" = "$(realpath "$1")" ] || continue
    # The game itself: its own line for a missing display, status 1.
    [ "$status" -eq 1 ] || fail "$binary ended with status $status: $(cat "$tmp/err")"
    grep -q "Kein Bildschirm gefunden" "$tmp/err" || fail "$binary said: $(cat "$tmp/err")"
done
echo "ok: no library taken from the working folder"
