#!/usr/bin/env bash
# The second half of ./test.sh: the whole test suite again in a build with the address and
# undefined-behaviour sanitizers (build-sanitize/), then every fuzz target over its corpus and for a
# few seconds more (build-fuzz/, clang only). Any sanitizer report, failed test or crash fails it.
#   scripts/sanitize-and-fuzz.sh [sanitize|fuzz]...   (both when none is named)
# Extra environment: VELMORA_FUZZ_SECONDS (bounded run per target, default 4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(sanitize fuzz)

# The runtime options of the sanitizers: stop at the first report, leaks included.
# intercept_tls_get_addr=0: with GCC 12's runtime and glibc 2.36, the dynamic TLS blocks it tracks
# can hold a bogus range (seen after a cover window opened a JPEG), and the leak check then crashes
# reading it at the exit of a passing test. Untracked blocks are no longer scanned for pointers,
# which can only add leak reports, never hide one.
velmora_sanitizer_environment() {
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:allow_user_segv_handler=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=\"$root/scripts/lsan.supp\":print_suppressions=0"
}

run_sanitized_tests() {
  echo "== Tests sous sanitizers (adresse + comportement indéfini) / tests under sanitizers"
  cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_ARTWORK_DIR="$root/artwork" >/dev/null
  cmake --build "$root/build-sanitize" -j "$jobs"
  local scratch="$root/build-sanitize/test-scratch"
  rm -rf "$scratch"
  mkdir -p "$scratch"/{home,data,config,cache,state,tmp,runtime}
  chmod 700 "$scratch/runtime"
  (
    export VELMORA_TEST_SCRATCH="$scratch"
    export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
    export XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime"
    export TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
    export CUPS_SERVER="$scratch/runtime/no-print-server.sock"
    unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
    velmora_sanitizer_environment
    cd "$root/build-sanitize"
    ctest --output-on-failure -j "$jobs"
  )
}

run_fuzz_targets() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "== clang++ absent : cibles de fuzzing passées / no clang++, fuzz targets skipped"
    return 0
  fi
  echo "== Cibles de fuzzing / fuzz targets"
  "$root/fuzz/run" --build-only
  "$root/fuzz/run" --regression "${VELMORA_FUZZ_SECONDS:-4}"
}

# Both parts run even when the first fails, so that one run reports everything.
failed=0
for part in "${parts[@]}"; do
  case "$part" in
    sanitize) run_sanitized_tests || failed=1 ;;
    fuzz) run_fuzz_targets || failed=1 ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
  esac
done
exit "$failed"
