# The checks that play the game in a real window source this: it makes their scratch folder $tmp, starts
# an Xvfb of their own and openbox on it, and on exit ends the game ($game), the window manager and the X
# server and removes $tmp. Source it once the tools the check needs are found. fail() ends the check with
# its message and the game's log, $tmp/game.log.
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash

tmp=$(mktemp -d)
xvfb=
wm=
game=

# Ends the game, the window manager and the X server where they run, each waited for.
stop_x() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
    # fluxbox does not end on SIGTERM while it waits for its children: SIGKILL.
    [ -n "$wm" ] && kill -KILL "$wm" 2>/dev/null && wait "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
    game='' wm='' xvfb=''
}
cleanup() {
    stop_x
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    cat "$tmp/game.log" >&2 2>/dev/null || true
    exit 1
}

# start_xvfb <width>x<height>: an X server of that size at 24 bits, DISPLAY set to it.
start_xvfb() {
    # Xvfb picks a free display number and writes it to fd 3.
    : >"$tmp/display"
    # -noreset: where the last client leaves (the window manager not yet there, a probe of the check's), the
    # server would start over, forget the properties set on it and drop a connection made meanwhile.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.1
    done
    [ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
    DISPLAY=":$(cat "$tmp/display")"
    export DISPLAY
}

# Waits until the window manager has taken the screen: on a loaded machine that takes seconds, and a check
# that went on without it would judge windows no manager has framed. Fails after a minute.
wait_for_wm() {
    local deadline=$((SECONDS + 60))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window manager did not take the screen within a minute"
        sleep 0.1
    done
}

# Starts openbox on $DISPLAY.
start_openbox() {
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    wm=$!
    wait_for_wm
}

# Starts fluxbox on $DISPLAY with a configuration of its own in $tmp (fluxbox writes one where it finds none).
start_fluxbox() {
    mkdir -p "$tmp/fluxbox"
    : >"$tmp/fluxbox/init"
    HOME=$tmp/fluxbox-home fluxbox -rc "$tmp/fluxbox/init" >"$tmp/fluxbox.log" 2>&1 &
    wm=$!
    wait_for_wm
}
