#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*_fuzz.cpp) with clang through CMake
# (-DOLVI_FUZZ=ON: fuzzer, ASan, UBSan, the same layer libraries as the
# program) and runs them all in parallel, each for a set time or a set
# number of executions, whichever comes first.
#
#   fuzz/run.sh [-t SECONDS] [-n RUNS] [-j] [-b BUILD_DIR] [TARGET...]
#
# Defaults: 10 seconds per target (a smoke run), no run limit, build folder
# build/rel-asan/fuzz, all targets. -j runs the slow targets (the
# registers write files on every execution) as several independent
# processes on one shared corpus, each taking its share of the runs; the
# count reported is their sum. The full run: fuzz/run.sh -j -t 2100 -n 10000000
# Exit code 1 when any target found something; its crash input and log stay
# in the build folder. Needs Debian's clang and libclang-rt-dev (for
# example: apt-get install -y clang-19 libclang-rt-19-dev).
set -euo pipefail

SRC=$(cd "$(dirname "$0")/.." && pwd)
SECUNDE=10
RULARI=0
BUILD=$SRC/build/rel-asan/fuzz
PARALEL=0
while getopts "t:n:b:j" o; do
  case $o in
    j) PARALEL=1 ;;
    t) SECUNDE=$OPTARG ;;
    n) RULARI=$OPTARG ;;
    b) BUILD=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# Every target is a fuzz/<name>_fuzz.cpp, which CMake builds.
TOATE=()
for f in "$SRC"/fuzz/*_fuzz.cpp; do
  n=${f##*/}
  TOATE+=("${n%_fuzz.cpp}")
done
TINTE=("${@:-${TOATE[@]}}")

CXX=${CXX:-}
if [ -z "$CXX" ]; then
  for c in clang++-22 clang++-19 clang++-16 clang++-15 clang++-14 clang++; do
    if command -v $c >/dev/null; then CXX=$c; break; fi
  done
fi
[ -n "$CXX" ] || { echo "no clang++ found" >&2; exit 2; }

# Two CMake builds of the layers (-DOLVI_FUZZ=ON): with comparison tracing
# (parsers, where it guides the search), and without it for the register
# targets, whose byte-by-byte line reading it slows threefold. Each builds
# only the targets this run needs.
RAPIDE=" date amprente aduse parametri export texte "
declare -A DE_FACUT=()
for t in "${TINTE[@]}"; do
  [ -f "$SRC/fuzz/${t}_fuzz.cpp" ] || { echo "no fuzz target $t" >&2; exit 2; }
  v=plin
  [[ $RAPIDE == *" $t "* ]] && v=rapid
  DE_FACUT[$v]+=" ${t}_fuzz"
done
for v in "${!DE_FACUT[@]}"; do
  cmp=OFF
  [ $v = rapid ] && cmp=ON
  cmake -S "$SRC" -B "$BUILD/$v" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DOLVI_TESTS=OFF \
        -DOLVI_FUZZ=ON -DOLVI_FUZZ_FARA_CMP=$cmp >/dev/null
  # shellcheck disable=SC2086  # the list of targets
  ninja -C "$BUILD/$v" ${DE_FACUT[$v]} >/dev/null || ninja -C "$BUILD/$v" ${DE_FACUT[$v]}
  for t in ${DE_FACUT[$v]}; do ln -sf "$v/$t" "$BUILD/$t"; done
done

# Longest inputs: a whole request head; long register lines.
declare -A MAXLEN=([cerere]=33000 [param]=24000 [cale]=2048 [nume]=4096 [cod]=2048
                   [date]=9000 [amprente]=4096 [aduse]=4096 [parametri]=4096
                   [export]=4096 [texte]=4096 [ruta]=4096 [extinsa]=2048)
# Workers per target under -j.
declare -A LUCRATORI=([date]=6 [aduse]=2 [parametri]=2 [nume]=2)
export TMPDIR=${TMPDIR:-/dev/shm}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
pids=()
procese=()
for t in "${TINTE[@]}"; do
  lucru=$BUILD/corpus/$t
  mkdir -p "$lucru" "$BUILD/crash/$t"
  w=1
  [ "$PARALEL" = 1 ] && w=${LUCRATORI[$t]:-1}
  rm -f "$BUILD/$t".*.log
  for ((k = 1; k <= w; k++)); do
    args=(-max_total_time="$SECUNDE" -max_len="${MAXLEN[$t]:-4096}" -print_final_stats=1
          -artifact_prefix="$BUILD/crash/$t/" -seed=$((RANDOM * 32768 + RANDOM + k)))
    [ "$RULARI" != 0 ] && args+=(-runs=$(((RULARI + w - 1) / w)))
    [ -f "$SRC/fuzz/$t.dict" ] && args+=(-dict="$SRC/fuzz/$t.dict")
    (cd "$BUILD" && "./${t}_fuzz" "${args[@]}" "$lucru" "$SRC/fuzz/corpus/$t" \
       >"$BUILD/$t.$k.log" 2>&1) &
    pids+=($!)
    procese+=("$t")
  done
done

declare -A STARE RULATE
for i in "${!pids[@]}"; do
  t=${procese[$i]}
  wait "${pids[$i]}" || STARE[$t]=FOUND
done
rau=0
for t in "${TINTE[@]}"; do
  total=0
  for f in "$BUILD/$t".*.log; do
    n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$f" | grep -o '[0-9]*$' || echo 0)
    total=$((total + n))
  done
  stare=${STARE[$t]:-ok}
  [ "$stare" = ok ] || rau=1
  printf '%-10s %-6s %12s executions  (logs %s/%s.*.log)\n' "$t" "$stare" "$total" "$BUILD" "$t"
  # A finding's report, for logs that are read where the build folder is not.
  [ "$stare" = ok ] || tail -n 60 "$BUILD/$t".*.log >&2
done
exit $rau
