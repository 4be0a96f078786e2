#!/usr/bin/env bash
# The X server sent SIGTERM 15 to 25 ms after the game starts, under a window manager, as at a logout: in each
# of 45 starts the game ends with status 1 and one German line of the session (lost, or not reached at all when
# it went before the game asked it), never a crash, never a line of Qt's or Xlib's, never the plugin blamed.
# Nine starts at a time, each on an Xvfb and an openbox of its own; about 10 s in all. Exits 77 (skipped)
# where Xvfb, openbox or xprop is missing.
# check_killed_display.sh <the game> <the build's picture files> [starts]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

game_binary=$(realpath "$1")
pictures=$(realpath "$2")
starts=${3:-45}
for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# One start in folder $1, the server sent SIGTERM $2 ms after the game's: "<status>" in $1/status, the game's
# stderr in $1/err.
one_start() {
    local dir=$1 ms=$2 x wm game status=0
    mkdir -p "$dir/run"
    cp -r "$pictures/." "$dir/run/"
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    x=$!
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        sleep 0.05
    done
    local display
    display=":$(cat "$dir/display")"
    DISPLAY=$display openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    (cd "$dir/run" && exec env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM DISPLAY="$display" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" "$game_binary" 2>"$dir/err") &
    game=$!
    sleep "0.0$ms"
    kill -TERM "$x"
    wait "$game" || status=$?
    kill -KILL "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    wait "$x" 2>/dev/null || true
    echo "$display" >"$dir/display"
    echo "$status" >"$dir/status"
}

batch=9
for ((i = 0; i < starts; i += batch)); do
    pids=()
    for ((j = i; j < i + batch && j < starts; ++j)); do
        one_start "$tmp/$j" $((15 + RANDOM % 11)) &
        pids+=($!)
    done
    wait "${pids[@]}"
done

name=$(basename "$game_binary")
lost=0 unreached=0 wrong=0
for ((j = 0; j < starts; ++j)); do
    status=$(cat "$tmp/$j/status")
    display=$(cat "$tmp/$j/display")
    said=$(cat "$tmp/$j/err")
    lost_line="$name: Die grafische Sitzung (DISPLAY=\"$display\") ist nicht mehr erreichbar: das Spiel endet."
    unreached_line="$name: Kein Bildschirm erreichbar: die grafische Sitzung (DISPLAY=\"$display\", WAYLAND_DISPLAY=\"\") antwortet nicht."
    if [ "$status" = 1 ] && [ "$said" = "$lost_line" ]; then
        lost=$((lost + 1))
    elif [ "$status" = 1 ] && [ "$said" = "$unreached_line" ]; then
        unreached=$((unreached + 1))
    else
        wrong=$((wrong + 1))
        echo "start $j: status $status, said: $said" >&2
    fi
done
echo "$starts starts: $lost lost, $unreached not reached, $wrong otherwise"
[ "$wrong" -eq 0 ] || { echo "FAIL: $wrong of $starts starts ended otherwise" >&2; exit 1; }
