#!/usr/bin/env bash
# Longer fuzzing on demand:  tools/fuzz.sh [seconds-per-target] [sessions]
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for
# the given time (default 600 s) on a copy of its seed corpus, then runs the
# prompt-aware session fuzzer of build/ for the given number of sessions
# (default 100000). Crashes are left as crash-* files in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-600}
sessions=${2:-100000}
CXX=clang++ cmake -S . -B build-fuzz -DZARVOLIN_FUZZ=ON -DZARVOLIN_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_number fuzz_keys fuzz_tables fuzz_touchstone fuzz_design
for t in number keys tables touchstone design; do
  work=build-fuzz/corpus-$t
  mkdir -p "$work"
  cp -n fuzz/corpus/$t/* "$work"/ 2>/dev/null || true
  (cd build-fuzz && ./fuzz_$t -max_total_time="$secs" -timeout=10 -max_len=4096 \
     -print_final_stats=1 "corpus-$t")
done
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target session_fuzz
build/session_fuzz "$sessions" 1 600
