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
tmp=$(mktemp -d)
xvfb=
wm=
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    cat "$tmp/game.log" >&2 2>/dev/null || true
    exit 1
}

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=":$(cat "$tmp/display")"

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
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    how=message
    command -v wmctrl >/dev/null && how=wmctrl
    for mode in highscore level error; do
        close "$how" "$mode"
    done
fi
