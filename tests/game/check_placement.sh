#!/usr/bin/env bash
# The game window on real desktops: under openbox at 100 % (1024 x 768, moved left and up to fit; 1280 x 720,
# moved up), 125 % on 1920 x 1080, 150 % on 1280 x 720 (where it draws at 125 %) and 200 % on 1920 x 1080
# (at 175 %); at 100 % on 800 x 600 and 640 x 480 and at 200 % on 960 x 540, too small for it (at 75 %); at 200 %
# with two RandR monitors, 1280 x 720 beside 1920 x 1080, each the primary in turn; under fluxbox at 150 %
# (Xft.dpi 144) on 1920 x 1080; and under i3, which tells no frame and puts its own where the window asks to stand,
# at 200 % on 1920 x 1080 (at 175 %). Each time the window opens at the scale the desktop and the monitor it opens on
# allow, as large as the picture drawn at that scale (the field's last column and row are the field's, the next
# ones the window's background), wholly on that monitor, and under openbox at its final place at once, never moved
# afterwards, its size hints allowing that size alone. Then the game is played to its end, and the highscore window
# opens wholly on the same monitor with its frame, beside the game window as the layout places the two (or moved
# just enough to fit), and stays there. Each case starts the game several times (the small screens four times),
# and every start puts both windows at the same places. On the small screens the game-over picture then lies whole
# in the window (its last column is the picture's, the next the window's background); under fluxbox, maximize and
# fullscreen leave the game's picture as it was, the window's background beside it where fluxbox makes the window
# larger, and the size as designed once undone. On an Xvfb of its own; exits 77 (skipped) where Xvfb, openbox,
# fluxbox, i3, xprop, xwininfo, xrandr, wmctrl or xdotool is missing.
# check_placement.sh <the game> <spiel_pixels> <the build's picture files> [small|large]: the small screens'
# cases, the others, or (without it) all.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

game_binary=$1
pixels=$2
pictures=$3
group=${4:-all}
for tool in Xvfb openbox fluxbox i3 xprop xwininfo xrandr wmctrl xdotool; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
# shellcheck source-path=SCRIPTDIR source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# Starts i3 on $DISPLAY with a configuration of its own; its socket goes into $tmp.
start_i3() {
    printf 'font pango:DejaVu Sans 8\n' >"$tmp/i3.config"
    HOME=$tmp XDG_RUNTIME_DIR=$tmp i3 -c "$tmp/i3.config" >"$tmp/i3.log" 2>&1 &
    wm=$!
    wait_for_wm
}

# The outer rectangle of a client window: its place on the screen less the frame the window manager put
# around it, "x y width height".
outer() {
    local id=$1 info x y w h extents left right top bottom
    info=$(xwininfo -id "$id")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Device pixels of a length in the window's own pixels at a scale, as Qt rounds it; "mid" for the middle of
# the window's pixel that starts there.
device() { awk -v l="$1" -v s="$2" 'BEGIN { printf "%d", int(l * s + 0.5) }'; }
middle() { awk -v l="$1" -v s="$2" 'BEGIN { printf "%d", int((l + 0.5) * s) }'; }

# The colours of the game window's pixels at points given in its own pixels at the scale: "x y x y ...".
colours_at() {
    local id=$1 scale=$2 points=()
    shift 2
    while [ $# -gt 1 ]; do
        points+=("$(middle "$1" "$scale")" "$(middle "$2" "$scale")")
        shift 2
    done
    "$pixels" "$id" "${points[@]}"
}

# Waits up to $2 seconds, polling without pause, until the window named $1 is viewable; prints its id.
mapped() {
    local info deadline=$((SECONDS + $2))
    while [ "$SECONDS" -le "$deadline" ]; do
        if info=$(xwininfo -name "$1" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
            sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info"
            return 0
        fi
    done
    return 1
}

# Starts ending the game by playing it, in the background: once the game window has the keyboard, the car goes
# up into the lane of Harry's first car and drives towards it along the road, a step a tick, so that the two
# meet (a hit within a second, where staying at the start takes seven). Pressed as a keyboard presses (XTEST),
# which X gives the window that has the focus. Sets $keys to the presser, for stop_keys.
end_game() {
    local id=$1
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((id))" ] && break
        sleep 0.05
    done
    # shellcheck disable=SC2046
    xdotool key --delay 10 Left Up Up Right $(printf 'Up %.0s' $(seq 100)) &
    keys=$!
}
# Stops the presser, and lets go of the keys it may have left pressed (a key held down repeats into the next game).
stop_keys() {
    kill "$keys" 2>/dev/null || true
    wait "$keys" 2>/dev/null || true
    xdotool keyup Left Up Right
}

# Whether two places "x y" lie at most $3 pixels apart on each axis.
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax - bx)) -le "$3" ] && [ $((bx - ax)) -le "$3" ] && [ $((ay - by)) -le "$3" ] && [ $((by - ay)) -le "$3" ]
}

# Where the highscore window's outer corner belongs, "x y": beside the game window's outer corner as the layout
# places the two (516, 281 against 310, 176, at the scale), moved just enough to lie on the area "x y w h".
beside_game() {
    local gx gy hw hh scale=$3 ax ay aw ah x y
    read -r gx gy <<<"$1"
    read -r hw hh <<<"$2"
    read -r ax ay aw ah <<<"$4"
    x=$((gx + $(device 516 "$scale") - $(device 310 "$scale")))
    y=$((gy + $(device 281 "$scale") - $(device 176 "$scale")))
    x=$((x > ax + aw - hw ? ax + aw - hw : x))
    y=$((y > ay + ah - hh ? ay + ah - hh : y))
    echo "$((x < ax ? ax : x)) $((y < ay ? ay : y))"
}

# Whether the outer rectangle "x y w h" lies wholly on the area "x y w h".
inside() {
    local x y w h ax ay aw ah
    read -r x y w h <<<"$1"
    read -r ax ay aw ah <<<"$2"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ]
}

# screen, Xft.dpi (0: none), window manager, the scale expected, starts, what else (-: nothing; gameover: the
# game-over picture whole; maximize: fluxbox's maximize and fullscreen; left or right: two monitors, that one
# primary). The small screens, where the highscore window opened at 0, 0 now and then, start more often.
cases=(
    "1024x768 0 openbox 1 2 -"
    "1280x720 0 openbox 1 2 -"
    "1920x1080 120 openbox 1.25 2 -"
    "1280x720 144 openbox 1.25 2 -"
    "1920x1080 192 openbox 1.75 2 -"
    "800x600 0 openbox 0.75 4 gameover"
    "640x480 0 openbox 0.75 4 gameover"
    "960x540 192 openbox 0.75 4 gameover"
    "3200x1080 192 openbox 1.75 2 right"
    "3200x1080 192 openbox 1.25 2 left"
    "1920x1080 144 fluxbox 1.5 2 maximize"
    "1920x1080 192 i3 1.75 2 -"
)
for case in "${cases[@]}"; do
    read -r screen dpi manager scale starts extra <<<"$case"
    # The small screens are those too small for the window at 100 %.
    size_group=large
    awk -v s="$scale" 'BEGIN { exit !(s < 1) }' && size_group=small
    [ "$group" = all ] || [ "$group" = "$size_group" ] || continue
    what="$screen, Xft.dpi $dpi, $manager"
    [ "$extra" = - ] || what="$what, $extra"
    start_xvfb "$screen"
    case $manager in
    openbox) start_openbox ;;
    fluxbox) start_fluxbox ;;
    *) start_i3 ;;
    esac
    # The desktop's resources, as xrdb sets them, and its monitors, as xrandr sets them.
    [ "$dpi" = 0 ] || xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"
    area="0 0 ${screen%x*} ${screen#*x}"
    if [ "$extra" = left ] || [ "$extra" = right ]; then
        left=links right=rechts
        if [ "$extra" = left ]; then left="*links" area="0 0 1280 720"; else right="*rechts" area="1280 0 1920 1080"; fi
        xrandr --setmonitor "$left" 1280/339x720/191+0+0 none && xrandr --setmonitor "$right" 1920/508x1080/286+1280+0 none ||
            fail "$what: the monitors cannot be set"
    fi
    places=
    for start in $(seq "$starts"); do
        rm -rf "$tmp/run"
        mkdir "$tmp/run"
        cp -r "$pictures/." "$tmp/run/"
        (cd "$tmp/run" && exec env QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
            "$game_binary" >"$tmp/game.log" 2>&1) &
        game=$!
        # Polled without pause, so the place is read as soon as the window is mapped.
        id=$(mapped Spiel 30) || fail "$what: no game window"
        first=$(outer "$id")
        if [ "$start" = 1 ]; then
            sleep 1
            second=$(outer "$id")
            sleep 1
        else
            second=$first
        fi
        third=$(outer "$id")
        echo "$what, start $start: outer place and size after the map $first, after 1 s $second, after 2 s $third"
        # fluxbox places the window itself once it is mapped.
        [ "$manager" = fluxbox ] || { [ "$first" = "$second" ] && [ "$second" = "$third" ]; } ||
            fail "$what: the game window moved after it was shown"
        inside "$third" "$area" || fail "$what: the game window reaches past its monitor ($area)"
        size=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | tr '\n' ' ')
        [ "$size" = "$(device 803 "$scale") $(device 528 "$scale") " ] ||
            fail "$what: the client area is $size, not 803 x 528 at $scale"
        # The size hints allow that size alone: minimum and maximum, and a base size (where Qt gives a resize
        # increment) that is that size too.
        hints=$(xprop -id "$id" WM_NORMAL_HINTS)
        for hint in minimum maximum base; do
            told=$(sed -n "s/^.*specified $hint size: \([0-9-]*\) by \([0-9-]*\)$/\1 \2 /p" <<<"$hints")
            [ -z "$told" ] && [ "$hint" = base ] && ! grep -q 'resize increment' <<<"$hints" && continue
            [ "$told" = "$size" ] || fail "$what: the $hint size told the window manager is ${told:-none}, not $size"
        done
        # The field (640 x 480) drawn at the window's scale: its last column and row against the background beside
        # and below it.
        mapfile -t colours < <(colours_at "$id" "$scale" 639 470 300 479 642 470 300 482 790 520) ||
            fail "$what: the window's pixels cannot be read: ${colours[*]}"
        echo "$what: field's last column ${colours[0]}, last row ${colours[1]}, beside ${colours[2]}, below ${colours[3]}, background ${colours[4]}"
        [ "${colours[0]}" != "${colours[4]}" ] && [ "${colours[1]}" != "${colours[4]}" ] &&
            [ "${colours[2]}" = "${colours[4]}" ] && [ "${colours[3]}" = "${colours[4]}" ] ||
            fail "$what: the picture is not drawn at the window's scale"
        background=${colours[4]}
        placed=$third
        if [ "$extra" = maximize ] && [ "$start" = 1 ]; then
            before=$(colours_at "$id" "$scale" 639 470 300 479 0 0 | tr '\n' ' ')
            for state in maximized_vert,maximized_horz fullscreen; do
                wmctrl -i -r "$id" -b "add,$state"
                sleep 1
                read -r cw ch <<<"$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | tr '\n' ' ')"
                now=$(colours_at "$id" "$scale" 639 470 300 479 0 0 | tr '\n' ' ')
                beyond=none
                [ "$cw" -le "$(device 803 "$scale")" ] || beyond=$("$pixels" "$id" $((cw - 1)) 10)
                echo "$what: $state: client $cw x $ch, the game's pixels $now (before: $before), beyond them $beyond"
                [ "$now" = "$before" ] || fail "$what: $state changed the game's picture"
                [ "$beyond" = none ] || [ "$beyond" = "$background" ] || fail "$what: $state shows $beyond beyond the game"
                wmctrl -i -r "$id" -b "remove,$state"
                sleep 1
                size=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p;s/^ *Height: *//p' | tr '\n' ' ')
                [ "$size" = "$(device 803 "$scale") $(device 528 "$scale") " ] ||
                    fail "$what: after $state the client area is $size"
            done
        fi
        # The highscore window, once the game is over: at its place from the map on, wholly on the game window's
        # monitor with its frame, beside the game window as the layout places it (or moved just enough to fit),
        # measured from where the game window was put at its start (fluxbox puts it elsewhere after fullscreen).
        end_game "$id"
        hid=$(mapped Highscores 30) || fail "$what: the game did not end"
        stop_keys
        at_map=$(outer "$hid")
        sleep 0.5
        highscore=$(outer "$hid")
        read -r gx gy _ <<<"$placed"
        read -r hx hy hw hh <<<"$highscore"
        expected=$(beside_game "$gx $gy" "$hw $hh" "$scale" "$area")
        # Where the window manager tells no frame (i3), the places read are the client areas', and the windows
        # stand as their designed frames put them, whose title bars differ (26 and 24 pixels at 100 %).
        if ! xprop -id "$hid" _NET_FRAME_EXTENTS | grep -q =; then
            read -r ex ey <<<"$expected"
            expected="$ex $((ey + $(device 24 "$scale") - $(device 26 "$scale")))"
        fi
        echo "$what, start $start: the highscore window at the map $at_map, after 0.5 s $highscore, beside the game at $expected"
        [ "$at_map" = "$highscore" ] || fail "$what: the highscore window moved after it was shown"
        inside "$highscore" "$area" || fail "$what: the highscore window or its frame reaches past its monitor ($area)"
        near "$hx $hy" "$expected" 2 || fail "$what: the highscore window is at $hx $hy, not beside the game at $expected"
        places="${places:-$placed $highscore}"
        [ "$places" = "$placed $highscore" ] ||
            fail "$what: start $start put the windows at $placed and $highscore, the first at $places"
        if [ "$extra" = gameover ]; then
            # The game-over picture (801 x 537 from 0, -9) reaches to the window's last row and its column 800.
            sleep 0.5
            mapfile -t over < <(colours_at "$id" "$scale" 800 527 802 527 400 0)
            echo "$what: game over: its last column ${over[0]}, beside it ${over[1]}, its top ${over[2]}"
            [ "${over[0]}" != "$background" ] && [ "${over[2]}" != "$background" ] && [ "${over[1]}" = "$background" ] ||
                fail "$what: the game-over picture does not lie whole in the window"
        fi
        kill "$game"
        wait "$game" 2>/dev/null || true
        game=
    done
    stop_x
done
