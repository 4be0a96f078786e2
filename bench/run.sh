#!/usr/bin/env bash
# Runs the benchmarks of a bench build: the micro-benchmarks, then the play harness and its floor in turns,
# and prints a short table. Usage: bench/run.sh BUILD_DIR [--smoke]   (--smoke: a few seconds, for CI)
set -euo pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [--smoke]}" && pwd)
mode=${2:-full}
bin=$build/bench
out=$build/bench-results

# Without a display the whole run goes under one Xvfb server; QT_QPA_PLATFORM=offscreen skips X entirely.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${SPIEL_BENCH_IN_XVFB:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        export SPIEL_BENCH_IN_XVFB=1
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
    fi
    export QT_QPA_PLATFORM=offscreen
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

if [ "$mode" = --smoke ]; then
    seconds=2 rounds=1 min_time=0.01 repetitions=1
else
    seconds=${SPIEL_BENCH_SECONDS:-20} rounds=${SPIEL_BENCH_ROUNDS:-3} min_time=0.5 repetitions=3
fi

rm -rf "$out"
mkdir -p "$out"

echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), display ${DISPLAY:-none}, QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-}"

echo "== micro-benchmarks (offscreen platform)"
QT_QPA_PLATFORM=offscreen "$bin/spiel_micro" --benchmark_min_time="$min_time" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/micro.json" --benchmark_out_format=json 2>&1 | grep -v '^\*\*\*WARNING'

echo "== play harness and floor: $rounds round(s) of ${seconds} s each"
"$bin/spiel_play" --plan "$out/keys.txt" >/dev/null
for ((r = 1; r <= rounds; r++)); do
    # Alternating who goes first, so that a drift of the machine falls on both alike.
    if ((r % 2)); then order="floor game"; else order="game floor"; fi
    for who in $order; do
        if [ "$who" = game ]; then
            "$bin/spiel_play" --keys "$out/keys.txt" --seconds "$seconds"
        else
            "$bin/spiel_floor" --seconds "$seconds"
        fi | grep '^RESULT' | tee -a "$out/play.txt"
    done
done

# The first frame is one sample per process and varies much from start to start: more short starts, in turns.
starts=$((rounds == 1 ? 3 : 11))
echo "== start to first frame: $starts short start(s) each"
for ((r = 1; r <= starts; r++)); do
    "$bin/spiel_floor" --seconds 0.05 | grep '^RESULT' | sed 's/name=floor/name=floorstart/' >> "$out/play.txt"
    "$bin/spiel_play" --keys "$out/keys.txt" --seconds 0.05 | grep '^RESULT' | sed 's/name=game/name=gamestart/' >> "$out/play.txt"
done

# The table: medians of the micro-benchmarks and of the rounds, the ratios to the floor, and the goals.
awk -v seconds="$seconds" '
    function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function ns(t, unit) { return unit == "ns" ? t : unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : t * 1e9 }
    function show(v) { return v >= 1e6 ? sprintf("%.2f ms", v / 1e6) : v >= 1e3 ? sprintf("%.2f us", v / 1e3) : sprintf("%.1f ns", v) }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    FILENAME ~ /micro.json$/ && /"name":/ { name = $4 }
    FILENAME ~ /micro.json$/ && /"real_time":/ { t = $3; gsub(/[:, ]/, "", t); t = t + 0 }
    FILENAME ~ /micro.json$/ && /"time_unit":/ {
        if (name ~ /_(mean|stddev|cv)$/) next
        base = name; sub(/_median$/, "", base); micro[base] = ns(t, $4)
    }
    FILENAME ~ /play.txt$/ {
        who = ""; for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "name") who = kv[2]; else val[who, kv[1]] = val[who, kv[1]] " " kv[2] }
    }
    END {
        printf "\n%-28s %14s %14s   %s\n", "micro-benchmark (median)", "time", "goal", ""
        split("BM_Weg_frei 100 BM_Timer1Timer 20000 BM_TickWithRepaint 250000 BM_Spielaufbau 5000000 BM_Score_Laden 0 BM_Score_Speichern 0", g, " ")
        for (i = 1; i in g; i += 2) {
            name = g[i]; goal = g[i + 1]
            if (!(name in micro)) { printf "%-28s %14s\n", name, "not run"; continue }
            printf "%-28s %14s %14s   %s\n", substr(name, 4), show(micro[name]), (goal > 0 ? "< " show(goal) : "-"),
                   (goal > 0 ? verdict(micro[name] < goal) : "")
        }
        printf "\n%-28s %14s %14s %8s %10s   %s\n", "whole process (median)", "game", "floor", "ratio", "goal", ""
        split("ticks_per_s cpu_per_s peak_kb first_frame_ms paints_per_s", m, " ")
        for (i = 1; i in m; i++) {
            k = m[i]; a = median(val["game", k]); b = median(val["floor", k])
            if (k == "first_frame_ms") { a = median(val["game", k] val["gamestart", k]); b = median(val["floor", k] val["floorstart", k]) }
            ratio = b > 0 ? a / b : 0
            if (k == "ticks_per_s") { goalText = ">= 99/s"; ok = a >= 99 }
            else if (k == "cpu_per_s") { goalText = "<= 1.5x"; ok = ratio <= 1.5 }
            else if (k == "peak_kb") { goalText = "<= 1.3x"; ok = ratio <= 1.3 }
            else if (k == "first_frame_ms") { goalText = "<= 1.5x"; ok = ratio <= 1.5 }
            else { goalText = "-"; ok = -1 }
            printf "%-28s %14.6g %14.6g %8.3f %10s   %s\n", k, a, b, ratio, goalText, (ok < 0 ? "" : verdict(ok))
        }
        printf "game rounds caught/in zebra: %s /%s\n", val["game", "caught"], val["game", "in_zebra"]
    }
' FS='"' "$out/micro.json" FS=' ' "$out/play.txt" | tee "$out/table.txt"

# A smoke run fails only when an instrument did not run or the player was caught, never on a time.
if grep -q 'caught=1\|in_zebra=0' "$out/play.txt" || ! grep -q name=floor "$out/play.txt" \
   || ! grep -q name=gamestart "$out/play.txt" || ! grep -q '"name": "BM_Spielaufbau' "$out/micro.json"; then
    echo "bench: an instrument failed (see $out)" >&2
    exit 1
fi
