#!/usr/bin/env bash
# Fuzzes Korvena's readers with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer).
#
#   ./fuzz.sh --list            the target names, one per line
#   ./fuzz.sh TARGET SECONDS    build fuzz/fuzz_TARGET.cpp in build/fuzz, replay
#                               fuzz/regressions/TARGET/, then fuzz for SECONDS
#                               from a copy of fuzz/corpus/TARGET/
#
# Exits non-zero on a crash or a failed invariant; the input that did it is
# kept under build/fuzz/artifacts/TARGET/. Copy it into fuzz/regressions/TARGET/
# once fixed, so every later run replays it.
#
# A new target is a file fuzz/fuzz_NAME.cpp defining LLVMFuzzerTestOneInput and
# a korvena_fuzz line in fuzz/CMakeLists.txt,
# with seeds in fuzz/corpus/NAME/ and, if it helps, a dictionary fuzz/NAME.dict.
set -u
cd "$(dirname "$0")"

list_targets() {
  local f
  for f in fuzz/fuzz_*.cpp; do
    [ -e "$f" ] || continue
    f=${f#fuzz/fuzz_}
    echo "${f%.cpp}"
  done
}

usage() {
  echo "usage: $0 --list | $0 TARGET SECONDS" >&2
  exit 2
}

if [ "${1:-}" = "--list" ]; then
  [ $# -eq 1 ] || usage
  list_targets
  exit 0
fi
[ $# -eq 2 ] || usage
target=$1
seconds=$2
if [ ! -f "fuzz/fuzz_$target.cpp" ]; then
  echo "no fuzz target '$target'; targets:" >&2
  list_targets >&2
  exit 2
fi
case "$seconds" in
  '' | *[!0-9]*) echo "SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is needed for libFuzzer" >&2
  exit 2
fi

build=build/fuzz
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKORVENA_FUZZ=ON -DKORVENA_WINDOW=OFF -DKORVENA_TESTS=OFF -DKORVENA_BENCH=OFF \
    >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  echo "fuzz: configure failed" >&2
  exit 1
fi
if ! cmake --build "$build" --target "fuzz_$target" -j "$(nproc)"; then
  echo "fuzz: build of fuzz_$target failed" >&2
  exit 1
fi
binary=$build/fuzz/fuzz_$target

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Every input that once failed runs again first.
regressions=()
if [ -d "fuzz/regressions/$target" ]; then
  mapfile -t regressions < <(find "fuzz/regressions/$target" -type f ! -name '.*' | sort)
fi
if [ ${#regressions[@]} -gt 0 ]; then
  echo "fuzz: replaying ${#regressions[@]} inputs of fuzz/regressions/$target"
  if ! "$binary" "${regressions[@]}"; then
    echo "fuzz: a regression input of $target fails again" >&2
    exit 1
  fi
fi

# The repository's corpus is only read: libFuzzer writes new inputs into the
# scratch copy, which grows from run to run.
work=$build/work/$target
artifacts=$build/artifacts/$target
mkdir -p "$work/corpus" "$artifacts"
if [ -d "fuzz/corpus/$target" ]; then
  cp -R "fuzz/corpus/$target/." "$work/corpus/"
fi
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts/")
[ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")

echo "fuzz: $target for $seconds s"
"$binary" "${options[@]}" "$work/corpus" 2>&1 | tee "$work/last.log"
status=${PIPESTATUS[0]}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/last.log" | tail -1)
if [ "$status" -ne 0 ]; then
  echo "fuzz: $target FAILED after ${runs:-?} executions; inputs kept in $artifacts/" >&2
  exit 1
fi
echo "fuzz: $target passed, ${runs:-?} executions"
