#!/usr/bin/env bash
# The game window opens at its final place under a window manager and never moves afterwards: its outer
# place right after it is mapped equals its place one and two seconds later, on 1024 x 768 (moved left and
# up to fit) and 1280 x 720 (moved up), and its outer rectangle lies on the screen. On an Xvfb of its own
# under openbox; exits 77 (skipped) where Xvfb, openbox, xprop or xwininfo is missing.
# check_placement.sh <the game> <the build's picture files>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

game_binary=$1
pictures=$2
for tool in Xvfb openbox xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# The outer rectangle of a client window: its place on the screen less the frame the window manager put
# around it, "x y width height".
outer() {
    local id=$1 x y w h extents left right top bottom
    x=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')
    h=$(xwininfo -id "$id" | sed -n 's/^ *Height: *//p')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

for screen in 1024x768 1280x720; do
    start_xvfb "$screen"
    start_openbox
    rm -rf "$tmp/run"
    mkdir "$tmp/run"
    cp -r "$pictures/." "$tmp/run/"
    (cd "$tmp/run" && exec env QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
        "$game_binary" >"$tmp/game.log" 2>&1) &
    game=$!
    # Polled without pause, so the place is read as soon as the window is mapped.
    id=
    for _ in $(seq 5000); do
        info=$(xwininfo -name Spiel 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        id=$(sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
        break
    done
    [ -n "$id" ] || fail "$screen: no game window"
    first=$(outer "$id")
    sleep 1
    second=$(outer "$id")
    sleep 1
    third=$(outer "$id")
    echo "$screen: outer place and size after the map $first, after 1 s $second, after 2 s $third"
    [ "$first" = "$second" ] && [ "$second" = "$third" ] || fail "$screen: the game window moved after it was shown"
    read -r x y w h <<<"$third"
    sw=${screen%x*}
    sh=${screen#*x}
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
        fail "$screen: the game window reaches past the screen"
    stop_x
done
