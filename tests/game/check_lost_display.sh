#!/usr/bin/env bash
# The X server goes away while the highscore window's name field is shown (a logout): the game must end
# with exit status 1 and one German line saying so, no line of Qt's or Xlib's, and not crash. Starts an Xvfb of its own, plays the game there with
# spiel_lost_display up to the name field, then kills that Xvfb. Exits 77 (skipped) where there is no Xvfb.
# check_lost_display.sh <spiel_lost_display> <the build's picture files>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

driver=$1
pictures=$2
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
cp -r "$pictures/." "$tmp/"
start_xvfb 1280x720

# Under the sanitizers: Qt's exit(1) leaves main's own objects undestroyed by design, so LeakSanitizer is
# off for this run, and so is the strict string check, which libxkbcommon-x11 (used by the xcb platform
# only) trips with a strndup() on a name without a final zero byte. Any sanitizer report fails the test
# below (AddressSanitizer reports a crash and then exits with status 1 itself).
(cd "$tmp" && exec env QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" "$driver" >"$tmp/game.out" 2>"$tmp/game.log") &
game=$!
for _ in $(seq 300); do
    grep -qx Namensfeld "$tmp/game.out" 2>/dev/null && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
grep -qx Namensfeld "$tmp/game.out" || fail "the name field was not shown"
sleep 0.5 # let the window be drawn with its name field
kill "$xvfb"
wait "$xvfb" || true
xvfb=
status=0
wait "$game" || status=$?
game=
[ "$status" -ne 139 ] && [ "$status" -lt 128 ] || fail "the game crashed when the display went away (status $status)"
[ "$status" -eq 1 ] || fail "the game ended with status $status, expected 1"
expected="spiel_lost_display: Die grafische Sitzung (DISPLAY=\"$DISPLAY\") ist nicht mehr erreichbar: das Spiel endet."
[ "$(cat "$tmp/game.log")" = "$expected" ] || fail "the game did not end with the one line for the lost display"
! grep -q "Sanitizer" "$tmp/game.log" || fail "a sanitizer reported an error at the end"
echo "lost display: exit status 1, no crash"
