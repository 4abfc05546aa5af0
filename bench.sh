#!/usr/bin/env bash
# Builds Korvena's benchmarks in Release (-O2, no sanitizers) in build/bench,
# runs them, and prints a table of every figure with its target and whether it
# was met. Arguments are handed to every benchmark program, for example
#   ./bench.sh --benchmark_filter=Calculate
# BENCH_REPETITIONS (default 5) sets the repetitions; figures are medians.
# Exits 1 when a target is not met or a measurement failed.
set -u
cd "$(dirname "$0")"
. ./scripts/deps.sh
korvena_install_deps test || exit 1

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKORVENA_SANITIZE=OFF -DKORVENA_TESTS=OFF -DKORVENA_BENCH=ON >/dev/null || { echo "configure failed"; exit 1; }

targets=()
for src in bench/*.cpp; do
  targets+=("bench_$(basename "$src" .cpp)")
done
if ! cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"; then
  echo "build failed"
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
rows="$build/bench-rows.tsv"
: >"$rows"
failed_runs=0
for target in "${targets[@]}"; do
  exe="$build/bench/$target"
  log="$build/$target.log"
  echo "=== $target"
  if [ ! -x "$exe" ]; then
    printf '%s\t%s\t%s\t%s\n' "$target" "not built (Google Benchmark missing?)" "" "error" >>"$rows"
    failed_runs=$((failed_runs + 1))
    continue
  fi
  "$exe" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  grep '^KORVENA-TARGET' "$log" | cut -f2- >>"$rows"
  if [ "$status" -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    grep -q '^KORVENA-TARGET' "$log" || printf '%s\t%s\t%s\t%s\n' "$target" "exit status $status" "" "error" >>"$rows"
  fi
done

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo
echo "Korvena benchmarks: $(nproc) cores, ${cpu:-unknown CPU}, $(${CXX:-c++} --version | head -1)"
echo "Load average at the end (other work on the machine slows every figure): $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Medians of ${BENCH_REPETITIONS:-5} repetitions. Work inside one process is its CPU time; process starts"
echo "and the settings save (which waits for the disk) are wall-clock time. Ratios compare figures of one run."
echo
awk -F '\t' '
  # Display width: "µ" is two bytes in UTF-8 but one column.
  function dw(s,  t, n) { t = s; n = gsub(/\302\265/, "", t); return length(s) - n }
  function pad(s, w,  out) { out = s; while (dw(out) < w) out = out " "; return out }
  { figure[NR] = $1; measured[NR] = $2; target[NR] = $3; verdict[NR] = $4
    if (dw($1) > w1) w1 = dw($1); if (dw($2) > w2) w2 = dw($2); if (dw($3) > w3) w3 = dw($3) }
  END {
    if (w1 < 6) w1 = 6; if (w2 < 8) w2 = 8; if (w3 < 6) w3 = 6
    print pad("Figure", w1) " | " pad("Measured", w2) " | " pad("Target", w3) " | Result"
    line = ""; for (i = 0; i < w1 + w2 + w3 + 15; i++) line = line "-"; print line
    for (i = 1; i <= NR; i++) print pad(figure[i], w1) " | " pad(measured[i], w2) " | " pad(target[i], w3) " | " verdict[i]
  }' "$rows"

not_met=$(awk -F '\t' '$4 == "NOT met" || $4 == "error"' "$rows" | wc -l)
met=$(awk -F '\t' '$4 == "met"' "$rows" | wc -l)
echo
echo "targets met: $met, not met or failed: $not_met"
[ "$not_met" -eq 0 ] && [ "$failed_runs" -eq 0 ]
