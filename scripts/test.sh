#!/usr/bin/env bash
# Builds every target and runs all tests: x86-64 Linux, x86-64 under ASan + UBSan,
# 32-bit Linux and 32-bit Windows under Wine. Fails when any build or test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
status=0
for preset in linux-x64 linux-x64-asan linux-x86 windows-x86; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
