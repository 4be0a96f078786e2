#!/usr/bin/env bash
# Runs the benchmarks of a bench build: the micro-benchmarks, then the play harness and its floor in turns, each
# round with a window that only ticks (at scale 1 and at QT_SCALE_FACTOR=2), then the first frame on the screen of
# the game and the floor in turns, and prints the table of goals. "first_frame_ms in process" is the harnesses' own
# figure (start of main to the end of the first paint); "first frame on the screen" is the player's (exec to the
# first drawing the X server shows). Usage: bench/run.sh BUILD_DIR [--smoke]
# (--smoke: a few seconds, for CI; it checks that every instrument runs and reports, never a time)
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [--smoke]}" && pwd)
mode=${2:-full}
bin=$build/bench
out=$build/bench-results

# Without a display the whole run goes under one Xvfb server, large enough for the window at scale 2;
# QT_QPA_PLATFORM=offscreen skips X entirely.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${SPIEL_BENCH_IN_XVFB:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        export SPIEL_BENCH_IN_XVFB=1
        exec xvfb-run -a -s "-screen 0 2560x1600x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
# Qt wants a runtime folder; one made here goes again when the run ends, however it ends.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
unset QT_SCALE_FACTOR

if [ "$mode" = --smoke ]; then
    seconds=2 seconds2=1 rounds=1 starts=1 min_time=0.01 repetitions=1
else
    seconds=${SPIEL_BENCH_SECONDS:-20} rounds=${SPIEL_BENCH_ROUNDS:-3} min_time=0.5 repetitions=3
    seconds2=$seconds starts=11
fi
((rounds >= 1))

rm -rf "$out"
mkdir -p "$out"

echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), display ${DISPLAY:-none}, QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-}"

echo "== micro-benchmarks (offscreen platform)"
QT_QPA_PLATFORM=offscreen "$bin/spiel_micro" --benchmark_min_time="$min_time" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/micro.json" --benchmark_out_format=json 2>&1 | grep -v '^\*\*\*WARNING'

"$bin/spiel_play" --plan "$out/keys.txt" >/dev/null

# Rounds of play of both programs in turns, the order swapped each round so that a drift of the machine falls on
# both alike; then short starts in turns, for the first frame (one sample per process, and a noisy one).
# $1: the suffix of the names in the results ("" at scale 1, "2" at scale 2), $2: seconds per round.
play_rounds() {
    local suffix=$1 length=$2 r who
    echo "== play harness and floor${suffix:+ at QT_SCALE_FACTOR=$suffix}: $rounds round(s) of ${length} s each," \
         "load $(cut -d' ' -f1-3 /proc/loadavg)"
    for ((r = 1; r <= rounds; r++)); do
        if ((r % 2)); then order="floor game"; else order="game floor"; fi
        for who in $order; do
            if [ "$who" = game ]; then
                "$bin/spiel_play" --keys "$out/keys.txt" --seconds "$length"
            else
                "$bin/spiel_floor" --seconds "$length"
            fi | grep '^RESULT' | sed "s/name=$who /name=$who$suffix /" | tee -a "$out/play.txt"
        done
        # The floor's window ticking alike but painting nothing: what the wake-ups alone cost.
        "$bin/spiel_floor" --still --seconds "$length" | grep '^RESULT' | sed "s/name=still /name=still$suffix /" \
            | tee -a "$out/play.txt"
    done
    for ((r = 1; r <= starts; r++)); do
        "$bin/spiel_floor" --seconds 0.05 | grep '^RESULT' | sed "s/name=floor /name=floorstart$suffix /" >> "$out/play.txt"
        "$bin/spiel_play" --keys "$out/keys.txt" --seconds 0.05 | grep '^RESULT' \
            | sed "s/name=game /name=gamestart$suffix /" >> "$out/play.txt"
    done
}
play_rounds "" "$seconds"
QT_SCALE_FACTOR=2 play_rounds 2 "$seconds2"

# The first frame as a player sees it, on an X display only: from exec to the window's first map and to the first
# drawing inside it on the screen, told by the X server (spiel_first_frame). The game is the real program started
# as a player starts it, in a folder with its picture files; the floor the bare window. Starts in turns, the order
# swapped each pair. $1: the suffix of the names, as above.
first_frames() {
    local suffix=$1 r who
    echo "== first frame on the screen${suffix:+ at QT_SCALE_FACTOR=$suffix}: $starts start(s) of each in turns," \
         "load $(cut -d' ' -f1-3 /proc/loadavg)"
    for ((r = 1; r <= starts; r++)); do
        if ((r % 2)); then order="floor game"; else order="game floor"; fi
        for who in $order; do
            if [ "$who" = game ]; then
                (cd "$out/run" && "$bin/spiel_first_frame" --name "game$suffix" -- "$build/game/Spiel")
            else
                "$bin/spiel_first_frame" --name "floor$suffix" -- "$bin/spiel_floor" --seconds 60
            fi | tee -a "$out/firstframe.txt" || true # a start that did not report is found missing below
        done
    done
}
watched=0
touch "$out/firstframe.txt"
if [ "${QT_QPA_PLATFORM:-xcb}" = xcb ] && [ -n "${DISPLAY:-}" ]; then
    watched=1
    mkdir -p "$out/run"
    cp -R "$build/pictures/files/." "$out/run"
    first_frames ""
    QT_SCALE_FACTOR=2 first_frames 2
else
    echo "== first frame on the screen: not measured (no X display)"
fi
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

# The table: medians of the micro-benchmarks and of the rounds, the ratios to the floor, and the goals (cpu_goal,
# hwm_goal and frame_goal below: the game's CPU, peak memory and first frame on the screen as multiples of the floor's).
awk '
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        if (n == 0) return 0
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function abs(x) { return x < 0 ? -x : x }
    function ns(t, unit) { return unit == "ns" ? t : unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : t * 1e9 }
    function show(v) { return v >= 1e6 ? sprintf("%.2f ms", v / 1e6) : v >= 1e3 ? sprintf("%.2f us", v / 1e3) : sprintf("%.1f ns", v) }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    # The median of a figure of the game or the floor (s: "" or "2"); the first frame also takes the short starts.
    function fig(who, k, s) {
        if (k == "first_frame_ms") return median(val[who s, k] val[who "start" s, k])
        return median(val[who s, k])
    }
    # How far a measure is from its goal: the ratio to the floor, or for the ticks and their spread the distance
    # from the floor and from the interval. Smaller is better for all.
    function measure(k, s,   a, b) {
        a = fig("game", k, s); b = fig("floor", k, s)
        if (k == "ticks_per_s") return b > 0 ? abs(a / b - 1) : 1
        if (k == "tick_p99_ms") return abs(a - median(val["game" s, "interval_ms"]))
        return b > 0 ? a / b : 0
    }
    FILENAME ~ /micro.json$/ && /"name":/ { name = $4 }
    FILENAME ~ /micro.json$/ && /"real_time":/ { t = $3; gsub(/[:, ]/, "", t); t = t + 0 }
    FILENAME ~ /micro.json$/ && /"time_unit":/ {
        if (name ~ /_(mean|stddev|cv)$/) next
        base = name; sub(/_median$/, "", base); micro[base] = ns(t, $4)
    }
    FILENAME ~ /firstframe.txt$/ {
        who = ""; for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "name") who = kv[2]; else frame[who, kv[1]] = frame[who, kv[1]] " " kv[2] }
    }
    FILENAME ~ /play.txt$/ {
        who = ""; for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "name") who = kv[2]; else val[who, kv[1]] = val[who, kv[1]] " " kv[2] }
    }
    END {
        printf "\n%-28s %14s %14s   %s\n", "micro-benchmark (median)", "time", "goal", ""
        split("BM_Weg_frei 100 BM_Timer1Timer 1000 BM_TickWithRepaint 10000 BM_Spielaufbau 500000 BM_Score_Laden 0 BM_Score_Speichern 0", g, " ")
        for (i = 1; i in g; i += 2) {
            name = g[i]; goal = g[i + 1]
            if (!(name in micro)) { printf "%-28s %14s\n", name, "not run"; continue }
            printf "%-28s %14s %14s   %s\n", substr(name, 4), show(micro[name]), (goal > 0 ? "< " show(goal) : "-"),
                   (goal > 0 ? verdict(micro[name] < goal) : "")
        }
        interval = median(val["game", "interval_ms"])
        printf "\n%-28s %12s %12s %8s %16s   %s\n", "whole process (median)", "game", "floor", "ratio", "goal", ""
        split("ticks_per_s cpu_per_s peak_kb hwm_kb anon_kb file_kb shmem_kb first_frame_ms tick_p99_ms tick_median_ms tick_max_ms paints_per_s", m, " ")
        for (i = 1; i in m; i++) {
            k = m[i]; a = fig("game", k, ""); b = fig("floor", k, ""); q = measure(k, "")
            ratio = b > 0 ? a / b : 0
            if (k == "ticks_per_s") { goalText = "floor +- 1 %"; ok = q <= 0.01 }
            else if (k == "cpu_per_s") { goalText = "<= " cpu_goal "x"; ok = q <= cpu_goal }
            else if (k == "hwm_kb") { goalText = "<= " hwm_goal "x"; ok = q <= hwm_goal }
            # Anonymous memory (heap, private maps) at the end of the span: at most 1 MB over the floor s.
            else if (k == "anon_kb") { goalText = "floor + 1024"; ok = a - b <= 1024 }
            # The first frame is judged on the screen (below); the figure of the harnesses is for comparison.
            else if (k == "tick_p99_ms") { goalText = sprintf("%g +- 1 ms", interval); ok = q <= 1 }
            else { goalText = "-"; ok = -1 }
            printf "%-28s %12.6g %12.6g %8.3f %16s   %s\n", (k == "first_frame_ms" ? "first_frame_ms in process" : k),
                   a, b, ratio, goalText, (ok < 0 ? "" : verdict(ok))
        }
        # At scale 2 no goal may move away from its mark by more than the floor itself moves: the game s growth
        # of a figure at most the floor s, and the distance of the ticks from the floor and of the spread from
        # the interval no larger than at scale 1.
        printf "\n%-28s %12s %12s %12s %12s   %s\n", "at QT_SCALE_FACTOR=2", "game", "floor", "game grows", "floor grows", ""
        split("ticks_per_s cpu_per_s peak_kb hwm_kb anon_kb first_frame_ms tick_p99_ms", m, " ")
        for (i = 1; i in m; i++) {
            k = m[i]; a2 = fig("game", k, "2"); b2 = fig("floor", k, "2"); a1 = fig("game", k, ""); b1 = fig("floor", k, "")
            ga = a1 > 0 ? a2 / a1 : 0; gb = b1 > 0 ? b2 / b1 : 0
            if (k == "ticks_per_s" || k == "tick_p99_ms") { ok = measure(k, "2") <= (k == "ticks_per_s" ? 0.01 : 1) || measure(k, "2") <= measure(k, "") }
            else ok = ga <= gb
            printf "%-28s %12.6g %12.6g %12.3f %12.3f   %s\n", (k == "first_frame_ms" ? "first_frame_ms in process" : k),
                   a2, b2, ga, gb, verdict(ok)
        }
        a = fig("game", "cpu_per_s", "2"); b = fig("floor", "cpu_per_s", "2"); ratio = b > 0 ? a / b : 0
        ok = b > 0 && ratio <= cpu_goal
        printf "%-28s %12.6g %12.6g %12.3f %12s   %s\n", "cpu_per_s, ratio", a, b, ratio, "<= " cpu_goal "x", verdict(ok)
        # The CPU of a window that only wakes up like the two: the part of the game s CPU that no paint or tick
        # of its own can save, the rest, and what the goal leaves for that rest.
        printf "\n%-28s %12s %12s %14s %20s\n", "cpu_per_s (median)", "game", "still", "game - still", cpu_goal "x floor - still"
        for (s = 1; s <= 2; s++) {
            sfx = s == 1 ? "" : "2"
            a = fig("game", "cpu_per_s", sfx); w = fig("still", "cpu_per_s", sfx); b = fig("floor", "cpu_per_s", sfx)
            printf "%-28s %12.6g %12.6g %14.6g %20.6g\n", (s == 1 ? "at scale 1" : "at scale 2"), a, w, a - w, cpu_goal * b - w
        }
        printf "game rounds caught/in zebra: %s /%s | at scale 2: %s /%s\n", val["game", "caught"], val["game", "in_zebra"], val["game2", "caught"], val["game2", "in_zebra"]
    if (watched) {
        printf "\n%-40s %10s %10s %8s %10s   %s\n", "first frame on the screen (median, ms)", "game", "floor", "ratio", "goal", ""
        for (s = 1; s <= 2; s++) {
            sfx = s == 1 ? "" : "2"
            for (j = 1; j <= 3; j++) {
                k = j == 1 ? "map_ms" : j == 2 ? "drawn_ms" : "whole_ms"
                a = median(frame["game" sfx, k]); b = median(frame["floor" sfx, k]); ratio = b > 0 ? a / b : 0
                label = (k == "map_ms" ? "exec to map" : k == "drawn_ms" ? "exec to first drawing" : "exec to whole window drawn") (sfx == "" ? "" : " at scale 2")
                printf "%-40s %10.2f %10.2f %8.3f %10s   %s\n", label, a, b, ratio, (k == "drawn_ms" ? "<= " frame_goal "x" : "-"),
                       (k == "drawn_ms" ? verdict(ratio <= frame_goal) : "")
            }
        }
    }
    }
' watched="$watched" cpu_goal=0.55 hwm_goal=1.25 frame_goal=1.25 FS='"' "$out/micro.json" FS=' ' "$out/play.txt" "$out/firstframe.txt" | tee "$out/table.txt"

# A smoke run fails only when an instrument did not run or the player was caught, never on a time.
if grep -q 'caught=1\|in_zebra=0' "$out/play.txt" || ! grep -q 'name=floor ' "$out/play.txt" \
   || ! grep -q 'name=still ' "$out/play.txt" || ! grep -q 'name=still2 ' "$out/play.txt" \
   || ! grep -q 'name=gamestart ' "$out/play.txt" || ! grep -q 'name=game2 ' "$out/play.txt" \
   || ! grep -q 'tick_p99_ms=' "$out/play.txt" || ! grep -q '"name": "BM_Spielaufbau' "$out/micro.json" \
   || { ((watched)) && [ "$(grep -c '^FIRSTFRAME ' "$out/firstframe.txt")" -ne $((4 * starts)) ]; }; then
    echo "bench: an instrument failed (see $out)" >&2
    exit 1
fi
