#!/usr/bin/env bash
# Closing the game window the way the desktop does ends the game with status 0 while the highscore window,
# the level-done box or an error box is open, and saves nothing. On an Xvfb of its own, first without a
# window manager (a WM_PROTOCOLS/WM_DELETE_WINDOW message, as a close button sends), then under openbox
# where installed (its close command, _NET_CLOSE_WINDOW, through wmctrl where installed). Exits 77
# (skipped) where there is no Xvfb.
# check_close_while_open.sh <close_while_open> <send_close> <the build's picture files>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

driver=$1
send_close=$2
pictures=$3
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb 1280x720

# close <how> <mode>: plays up to the open box or window in a fresh folder, closes the game window.
close() {
    local how=$1 mode=$2 run="$tmp/run" id status
    rm -rf "$run"
    mkdir "$run"
    cp -r "$pictures/." "$run/"
    (cd "$run" && exec env QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
        "$driver" "$mode" >"$tmp/game.out" 2>"$tmp/game.log") &
    game=$!
    for _ in $(seq 300); do
        grep -q '^offen ' "$tmp/game.out" 2>/dev/null && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    id=$(sed -n 's/^offen //p' "$tmp/game.out")
    [ -n "$id" ] || fail "$mode: nothing opened over the game window"
    sleep 0.3 # let the window manager take the open window on
    case $how in
    wmctrl) wmctrl -i -c "$id" ;;
    *) "$send_close" "$id" ;;
    esac
    # A close that is dropped leaves the game waiting: the guard ends it after ten seconds (status 143).
    (sleep 10 && kill "$game") >/dev/null 2>&1 &
    local guard=$!
    status=0
    wait "$game" || status=$?
    game=
    kill "$guard" 2>/dev/null || true
    [ "$status" -ne 143 ] || fail "$mode ($how): the game did not end on the close"
    [ "$status" -eq 0 ] || fail "$mode ($how): the game ended with status $status, expected 0"
    [ ! -e "$run/highscores.dat" ] || fail "$mode ($how): the highscore file was written"
    ! grep -q "Sanitizer" "$tmp/game.log" || fail "$mode ($how): a sanitizer reported an error"
    echo "$mode ($how): ended with status 0, nothing saved"
}

for mode in highscore level error; do
    close message "$mode"
done
if command -v openbox >/dev/null; then
    start_openbox
    how=message
    command -v wmctrl >/dev/null && how=wmctrl
    for mode in highscore level error; do
        close "$how" "$mode"
    done
fi
