#!/usr/bin/env bash
# Builds every libFuzzer target with clang (fuzzer, ASan, UBSan) against the
# project's sources and runs them all in parallel, each for a set time or a
# set number of executions, whichever comes first.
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

TOATE=(cerere param cale nume cod date amprente aduse parametri export texte ruta extinsa)
TINTE=("${@:-${TOATE[@]}}")

CXX=${CXX:-}
if [ -z "$CXX" ]; then
  for c in clang++-22 clang++-19 clang++-16 clang++-15 clang++-14 clang++; do
    if command -v $c >/dev/null; then CXX=$c; break; fi
  done
fi
[ -n "$CXX" ] || { echo "no clang++ found" >&2; exit 2; }

# The product sources the targets reach: the platform file, the server's
# pure parts, core, the cabinet, and the parameters handler.
SURSE=(platform/posix.cpp platform/tabel.cpp platform/comun.cpp platform/cale_lunga.cpp
       server/cerere.cpp transfers/parametri.cpp)
for f in "$SRC"/core/*.cpp "$SRC"/cabinet/*.cpp; do
  case $f in *_test.cpp) ;; *) SURSE+=("${f#$SRC/}") ;; esac
done

# The request-to-answer target reaches every handler: all the sources but
# the app's main.
SURSE_TOATE=(platform/posix.cpp platform/tabel.cpp platform/comun.cpp platform/cale_lunga.cpp)
for d in core cabinet documents structure transfers migration desktop server; do
  for f in "$SRC"/$d/*.cpp; do
    case $f in *_test.cpp) ;; *) SURSE_TOATE+=("${f#$SRC/}") ;; esac
  done
done

FLAGS=(-std=c++20 -O2 -g -fno-omit-frame-pointer -I"$SRC"
       -fsanitize=address,undefined -fno-sanitize-recover=undefined)
# Two builds of the sources: with comparison tracing (parsers, where it
# guides the search), and without it for the register targets, whose
# byte-by-byte line reading it slows threefold.
RAPIDE=" date amprente aduse parametri export texte "
# The newest header: an object older than it is built again.
ANTET_NOU=$(find "$SRC" -path "$SRC/build" -prune -o -path '*/node_modules' -prune -o \
            -name '*.h' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
VARIANTE=(plin rapid)
[[ " ${TINTE[*]} " == *" ruta "* ]] && VARIANTE+=(toate)
for v in "${VARIANTE[@]}"; do
  extra=()
  [ $v = rapid ] && extra=(-fno-sanitize-coverage=trace-cmp)
  surse=("${SURSE[@]}")
  [ $v = toate ] && surse=("${SURSE_TOATE[@]}")
  mkdir -p "$BUILD/obj-$v"
  obiecte=()
  for s in "${surse[@]}"; do
    o=$BUILD/obj-$v/$(echo "$s" | tr / _).o
    if [ ! -f "$o" ] || [ "$ANTET_NOU" -nt "$o" ] || [ "$SRC/$s" -nt "$o" ]; then
      "$CXX" "${FLAGS[@]}" -fsanitize=fuzzer-no-link "${extra[@]}" -w -c "$SRC/$s" -o "$o"
    fi
    obiecte+=("$o")
  done
  rm -f "$BUILD/libolvi_$v.a"
  ar rcs "$BUILD/libolvi_$v.a" "${obiecte[@]}"
done

for t in "${TINTE[@]}"; do
  v=plin
  [[ $RAPIDE == *" $t "* ]] && v=rapid
  [ "$t" = ruta ] && v=toate
  "$CXX" "${FLAGS[@]}" -fsanitize=fuzzer "$SRC/fuzz/${t}_fuzz.cpp" \
    "$BUILD/libolvi_$v.a" -lpthread -o "$BUILD/${t}_fuzz"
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
    args=(-max_total_time="$SECUNDE" -max_len="${MAXLEN[$t]}" -print_final_stats=1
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
