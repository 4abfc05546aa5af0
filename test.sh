#!/usr/bin/env bash
# Builds Korvena with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test through CTest. Installs what is missing on a Debian machine.
# Ends with the line "N passed, N failed".
set -u
cd "$(dirname "$0")"
. ./scripts/deps.sh
korvena_install_deps test

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVENA_SANITIZE=ON >/dev/null || { echo "0 passed, 1 failed"; exit 1; }
if ! cmake --build "$build" -j "$(nproc)"; then
  echo "build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log="$build/ctest.log"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$log" | tail -1)
failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
total=${total:-0}
failed=${failed:-0}

# Short fuzz runs of every file reader, when clang is there.
fuzz_failed=0
fuzz_passed=0
if [ -x ./fuzz.sh ] && command -v clang++ >/dev/null 2>&1 && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  for target in $(./fuzz.sh --list); do
    if ./fuzz.sh "$target" "${KORVENA_FUZZ_SECONDS:-20}" >"build/fuzz-$target.log" 2>&1; then
      fuzz_passed=$((fuzz_passed + 1)); echo "fuzz $target: passed"
    else
      fuzz_failed=$((fuzz_failed + 1)); echo "fuzz $target: FAILED (see build/fuzz-$target.log)"; tail -30 "build/fuzz-$target.log"
    fi
  done
fi

# The Debian package, made from a Release build (a sanitizer build is not what
# users install) and checked as a user gets it: tests/packaging/check_package.sh.
package_passed=0
package_failed=0
if command -v dpkg-deb >/dev/null 2>&1; then
  release=build/release
  if cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVENA_TESTS=OFF -DKORVENA_BENCH=OFF \
       -DKORVENA_PACKAGE_TESTS=ON >/dev/null &&
     cmake --build "$release" --target package -j "$(nproc)" >"$release/package.log" 2>&1; then
    package_log="$release/ctest-package.log"
    ctest --test-dir "$release" --output-on-failure -j "$(nproc)" 2>&1 | tee "$package_log"
    package_total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$package_log" | tail -1)
    package_failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1/p' "$package_log" | tail -1)
    package_total=${package_total:-0}
    package_failed=${package_failed:-1}
    # A check whose tool is missing is skipped: neither passed nor failed.
    package_skipped=$(grep -c '(Skipped)$' "$package_log")
    package_passed=$((package_total - package_failed - package_skipped))
  else
    echo "package build failed (see $release/package.log)"; tail -30 "$release/package.log"
    package_failed=1
  fi
fi

passed=$((total - failed + fuzz_passed + package_passed))
failed=$((failed + fuzz_failed + package_failed))
if [ "$total" -eq 0 ]; then failed=$((failed + 1)); fi
echo "$passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
