#!/usr/bin/env bash
# Installs every system package the build and the tests need, on Debian, as root.
# Safe to run again: apt skips what is already there.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root (apt-get needs it), for example: sudo $0" >&2
  exit 1
fi
if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this script needs Debian's apt-get; install by hand: cmake ninja-build g++ g++-multilib" \
       "g++-mingw-w64-i686 wine wine32 libgtest-dev libbenchmark-dev libsndfile1-dev binutils-mingw-w64-i686" >&2
  exit 1
fi

packages=(cmake ninja-build g++ g++-multilib g++-mingw-w64-i686 binutils-mingw-w64-i686
          wine wine32 libgtest-dev libbenchmark-dev libsndfile1-dev)

# Wine for 32-bit programs needs the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ] || [ "${need_update:-0}" = 1 ]; then
  echo "install-deps: installing ${missing[*]:-(architecture i386 only)}"
  apt-get update -qq
  if [ "${#missing[@]}" -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
fi

for tool in cmake ninja g++ i686-w64-mingw32-g++-posix wine; do
  command -v "$tool" >/dev/null 2>&1 || { echo "install-deps: $tool still missing after install" >&2; exit 1; }
done
[ -d /usr/src/googletest ] || { echo "install-deps: /usr/src/googletest missing (package libgtest-dev)" >&2; exit 1; }
echo "install-deps: all packages present"
