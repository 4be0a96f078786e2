#!/usr/bin/env bash
# Plays the game (and the bare-window floor) on each kind of display in turns, each under a display server of its
# own: X11 (Xvfb), XWayland (headless weston with --xwayland, the game choosing xcb by itself) and native Wayland
# (headless weston, pixman renderer; with --gl also weston's GL renderer). Reports the game's CPU and the display
# server's in the same span. Usage: bench/displays.sh BIN_DIR [--gl] (BIN_DIR holds spiel_play and spiel_floor)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

bin=$(cd "${1:?usage: displays.sh BIN_DIR [--gl]}" && pwd)
gl=${2:-}
seconds=${SPIEL_BENCH_SECONDS:-10}
rounds=${SPIEL_BENCH_ROUNDS:-3}
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
servers=()
stop_servers() {
    local pid
    for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
    servers=()
}
trap 'stop_servers; rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR

QT_QPA_PLATFORM=offscreen "$bin/spiel_play" --plan "$work/keys.txt" >/dev/null

# Waits until a file holds a line matching a pattern (at most 10 s).
await() {
    local i
    for ((i = 0; i < 100; i++)); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "displays: no \"$2\" in $1" >&2
    return 1
}

# Starts the display server of a setting; sets the environment the programs see and SPIEL_BENCH_SERVER_PIDS.
start() {
    case $1 in
    x11)
        Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        servers+=($!)
        await "$work/display" '[0-9]'
        export DISPLAY=:$(cat "$work/display")
        export SPIEL_BENCH_SERVER_PIDS=${servers[0]}
        ;;
    xwayland | wayland | wayland-gl)
        local renderer=--use-pixman xwayland=
        [ "$1" = wayland-gl ] && renderer=--use-gl
        [ "$1" = xwayland ] && xwayland=--xwayland
        weston --backend=headless-backend.so $renderer --width=1600 --height=1000 --idle-time=0 \
            --socket=spiel-bench $xwayland --log="$work/weston.log" >/dev/null 2>&1 &
        servers+=($!)
        export SPIEL_BENCH_SERVER_PIDS=${servers[0]}
        await "$work/weston.log" 'launching.*weston-desktop-shell'
        export WAYLAND_DISPLAY=spiel-bench
        if [ "$1" = xwayland ]; then
            await "$work/weston.log" 'xserver listening on display'
            export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | tail -1)
            # weston starts Xwayland for the first X client: one now, so the server is there before the span.
            local i
            for ((i = 0; i < 50; i++)); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
            local x
            x=$(pgrep -n -P "${servers[0]}" Xwayland)
            export SPIEL_BENCH_SERVER_PIDS=${servers[0]},$x
        else
            export QT_QPA_PLATFORM=wayland
        fi
        ;;
    esac
    sleep 1 # the desktop shell and the server settle
}

settings="x11 xwayland wayland"
[ "$gl" = --gl ] && settings="$settings wayland-gl"
echo "== $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs, load" \
     "$(cut -d' ' -f1-3 /proc/loadavg); $rounds round(s) of $seconds s per program and display; $bin"
for ((r = 1; r <= rounds; r++)); do # not in a pipe: the servers are stopped by this shell
    for setting in $settings; do
        start "$setting"
        if ((r % 2)); then order="game floor"; else order="floor game"; fi
        for who in $order; do
            if [ "$who" = game ]; then
                "$bin/spiel_play" --keys "$work/keys.txt" --seconds "$seconds" 2>"$work/stderr"
            else
                # The bare Qt window takes Qt's own choice (Wayland under XWayland): told to use X there.
                if [ "$setting" = xwayland ]; then floor_platform=xcb; else floor_platform=${QT_QPA_PLATFORM:-}; fi
                QT_QPA_PLATFORM=$floor_platform "$bin/spiel_floor" --seconds "$seconds" 2>"$work/stderr"
            fi | grep '^RESULT' | sed "s/^RESULT /RESULT display=$setting /" | tee -a "$work/results.txt"
            if [ -s "$work/stderr" ]; then sed "s/^/  $who on $setting said: /" "$work/stderr"; fi
        done
        stop_servers
        unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM SPIEL_BENCH_SERVER_PIDS
    done
done
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# Medians per display and program: the CPU of the program and of its display server, ms per second of play.
awk '
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    /^RESULT/ {
        delete kv
        for (i = 2; i <= NF; i++) { split($i, p, "="); kv[p[1]] = p[2] }
        key = kv["display"] " " kv["name"]
        if (!(key in seen)) { seen[key] = 1; order[++n] = key }
        cpu[key] = cpu[key] " " kv["cpu_per_s"] * 1000; server[key] = server[key] " " kv["server_cpu_per_s"] * 1000
        paints[key] = paints[key] " " kv["paints_per_s"]; platform[key] = kv["platform"]; caught[key] = caught[key] kv["caught"]
    }
    END {
        printf "\n%-12s %-6s %-9s %14s %16s %10s\n", "display", "who", "platform", "CPU ms/s", "server ms/s", "paints/s"
        for (i = 1; i <= n; i++) {
            k = order[i]; split(k, w, " ")
            printf "%-12s %-6s %-9s %14.1f %16.1f %10.1f%s\n", w[1], w[2], platform[k], median(cpu[k]), median(server[k]),
                   median(paints[k]), caught[k] ~ /1/ ? "  (caught!)" : ""
        }
    }
' "$work/results.txt"
