#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. HAULYARD_PRESET=debug or release picks another build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${HAULYARD_PRESET:-sanitize}"
bash tools/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# The sanitizer runtime of GCC 12 can mistake a dynamic thread-local block (Mesa's, in the window
# tests) for one with an old glibc header and read a wild address from in front of it: the leak
# check's tracer then dies at exit ("Tracer caught signal 11") in a test that passed. Leaving
# __tls_get_addr alone avoids that; the blocks are still found through the thread's own pointers.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset "$preset"
