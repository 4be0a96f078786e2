#!/usr/bin/env bash
# The game window on real desktops: under openbox at 100 % (1024 x 768, moved left and up to fit; 1280 x 720,
# moved up), 125 % on 1920 x 1080, 150 % on 1280 x 720 (where it draws at 125 %) and 200 % on 1920 x 1080
# (at 175 %), and under fluxbox at 150 % (Xft.dpi 144) on 1920 x 1080. Each time the window opens at the
# scale the desktop and the screen allow, as large as the picture drawn at that scale (the field's last
# column and row are the field's, the next ones the window's background), wholly on the screen, and under
# openbox at its final place at once, never moved afterwards. On an Xvfb of its own; exits 77 (skipped) where
# Xvfb, openbox, fluxbox, xprop or xwininfo is missing.
# check_placement.sh <the game> <spiel_pixels> <the build's picture files>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

game_binary=$1
pixels=$2
pictures=$3
for tool in Xvfb openbox fluxbox xprop xwininfo; do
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

# Device pixels of a length in the window's own pixels at a scale, as Qt rounds it; "mid" for the middle of
# the window's pixel that starts there.
device() { awk -v l="$1" -v s="$2" 'BEGIN { printf "%d", int(l * s + 0.5) }'; }
middle() { awk -v l="$1" -v s="$2" 'BEGIN { printf "%d", int((l + 0.5) * s) }'; }

# screen, Xft.dpi (0: none), window manager, the scale expected
cases=(
    "1024x768 0 openbox 1"
    "1280x720 0 openbox 1"
    "1920x1080 120 openbox 1.25"
    "1280x720 144 openbox 1.25"
    "1920x1080 192 openbox 1.75"
    "1920x1080 144 fluxbox 1.5"
)
for case in "${cases[@]}"; do
    read -r screen dpi manager scale <<<"$case"
    what="$screen, Xft.dpi $dpi, $manager"
    start_xvfb "$screen"
    if [ "$manager" = openbox ]; then start_openbox; else start_fluxbox; fi
    # The desktop's resources, as xrdb sets them, once the window manager holds the server (a server without
    # clients forgets them).
    [ "$dpi" = 0 ] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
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
    [ -n "$id" ] || fail "$what: no game window"
    first=$(outer "$id")
    sleep 1
    second=$(outer "$id")
    sleep 1
    third=$(outer "$id")
    echo "$what: outer place and size after the map $first, after 1 s $second, after 2 s $third"
    # fluxbox places the window itself once it is mapped.
    [ "$manager" = fluxbox ] || { [ "$first" = "$second" ] && [ "$second" = "$third" ]; } ||
        fail "$what: the game window moved after it was shown"
    read -r x y w h <<<"$third"
    sw=${screen%x*}
    sh=${screen#*x}
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
        fail "$what: the game window reaches past the screen"
    size=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | tr '\n' ' ')
    [ "$size" = "$(device 803 "$scale") $(device 528 "$scale") " ] ||
        fail "$what: the client area is $size, not 803 x 528 at $scale"
    # The field (640 x 480) drawn at the window's scale: its last column and row against the background beside
    # and below it.
    mapfile -t colours < <("$pixels" "$id" "$(middle 639 "$scale")" "$(middle 470 "$scale")" \
        "$(middle 300 "$scale")" "$(middle 479 "$scale")" "$(middle 642 "$scale")" "$(middle 470 "$scale")" \
        "$(middle 300 "$scale")" "$(middle 482 "$scale")" "$(middle 790 "$scale")" "$(middle 520 "$scale")") ||
        fail "$what: the window's pixels cannot be read: ${colours[*]}"
    echo "$what: field's last column ${colours[0]}, last row ${colours[1]}, beside ${colours[2]}, below ${colours[3]}, background ${colours[4]}"
    [ "${colours[0]}" != "${colours[4]}" ] && [ "${colours[1]}" != "${colours[4]}" ] &&
        [ "${colours[2]}" = "${colours[4]}" ] && [ "${colours[3]}" = "${colours[4]}" ] ||
        fail "$what: the picture is not drawn at the window's scale"
    stop_x
done
