#!/usr/bin/env bash
# Builds the page, the Linux program (build/linux) and, unless
# OLVI_FARA_WINDOWS is set, olvi.exe (build/win).
set -eu
cd "$(dirname "$0")/.."
if [ -f page/package.json ]; then
  (cd page && npm run --silent build)
fi
win_args=()
if [ -z "${OLVI_FARA_WINDOWS:-}" ]; then
  cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw64.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C build/win
  win_args=(-DOLVI_WIN_BUILD="$PWD/build/win")
fi
cmake -S . -B build/linux -G Ninja "${win_args[@]}" >/dev/null
ninja -C build/linux
