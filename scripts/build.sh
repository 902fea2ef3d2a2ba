#!/usr/bin/env bash
# Builds every deliverable on the three targets and renders the demo through the native
# 2011 _KZ_GENERIC build: a plucked burst and its spring tail, build/demo/spring_demo.wav.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
for preset in linux-x64 linux-x86 windows-x86; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target deliverables
done
cmake --build --preset linux-x64 -j "$jobs" --target spring_host
mkdir -p build/demo
./build/linux-x64/tools/spring_host/spring_host --overwrite build/demo/spring_demo.wav
echo "deliverables: build/<preset>/<release>/<name>.so|.dll; demo: build/demo/spring_demo.wav"
