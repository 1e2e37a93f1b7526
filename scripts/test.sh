#!/usr/bin/env bash
# Runs every test: unit and API suites natively and under wine (ctest),
# again under the sanitizers, every fuzz target briefly, then the page
# tests in headless Chromium.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
status=0
ctest --test-dir build/linux --output-on-failure -j "$jobs" || status=1
# The unit and API suites again under AddressSanitizer and UBSan.
cmake -S . -B build/asan -G Ninja -DOLVI_SANITIZE=ON >/dev/null
ninja -C build/asan
ctest --test-dir build/asan --output-on-failure -j "$jobs" -E '^rel[.]' || status=1
# Every fuzz target for a short budget on its corpus: a parser or handler
# regression shows before it lands (fuzz/run.sh makes the long runs).
bash fuzz/run.sh -t "${OLVI_FUZZ_SECUNDE:-30}" || status=1
if [ -f page/package.json ]; then
  # olvi.exe under wine too, for the tests that say so (the prefix is the
  # one ctest made).
  win=()
  if [ -f build/win/olvi.exe ] && [ -d build/linux/wineprefix ]; then
    win=(OLVI_WIN_BIN="$PWD/build/win/olvi.exe" WINEPREFIX="$PWD/build/linux/wineprefix")
  fi
  (cd page && env "${win[@]}" OLVI_BIN="$PWD/../build/linux/olvi" OLVI_SCREENSHOTS="$PWD/../build/linux/screenshots" npm test) || status=1
fi
exit $status
