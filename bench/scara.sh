#!/usr/bin/env bash
# The listings and the memory at one size, side by side in one run: the
# `find` stat walk, a names-only `find` (kinds from the listing, no stat),
# this build and (OLVI_BENCH_INAINTE) another build, each server fresh, on
# its own hard-linked copy of one generated cabinet.
#
# Usage: bench/scara.sh N [REPETARI] [WORK]
#   N         documents (genereaza.py; 100000 makes about 6.5 GiB)
#   REPETARI  how many times the whole comparison runs (3), fresh servers each
#   WORK      scratch folder (/tmp/olvi-scara); removed at the end unless
#             OLVI_BENCH_PASTREAZA=1 (a 100,000 cabinet takes minutes to make)
# Uses build/bench/olvi; OLVI_BENCH_RULARI measured runs per command (6).
set -euo pipefail

AICI=$(cd "$(dirname "$0")" && pwd)
RADACINA=$(dirname "$AICI")
N=${1:?N}
REPETARI=${2:-3}
WORK=${3:-/tmp/olvi-scara}
OLVI=$RADACINA/build/bench/olvi
INAINTE=${OLVI_BENCH_INAINTE:-}
RULARI=${OLVI_BENCH_RULARI:-6}
PROCES=$RADACINA/tools/proces.py
P1=18941
P2=18942
export OLVI_CHEIE=${OLVI_CHEIE:-$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')}
unset OLVI_WINE

for t in hyperfine curl python3; do
  command -v "$t" >/dev/null || { echo "lipseste $t"; exit 1; }
done
if [ ! -x "$OLVI" ]; then
  cmake -S "$RADACINA" -B "$RADACINA/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLVI_TESTS=OFF
  ninja -C "$RADACINA/build/bench"
fi
mkdir -p "$WORK"
cab=$WORK/c$N
cabv=$WORK/c$N-inainte
[ -d "$cab" ] || python3 "$AICI/genereaza.py" "$cab" "$N"
if [ -n "$INAINTE" ] && [ ! -d "$cabv" ]; then
  # tehnic/ copied for real: the lock file is written in place.
  cp -al "$cab" "$cabv" && rm -rf "$cabv/tehnic" && cp -a "$cab/tehnic" "$cabv/tehnic"
fi

PID1=
PID2=
opreste() {
  [ -z "$PID1" ] || OLVI_BIN=$OLVI python3 "$PROCES" stop $P1 "$PID1" || true
  [ -z "$PID2" ] || OLVI_BIN=$INAINTE python3 "$PROCES" stop $P2 "$PID2" || true
  PID1=
  PID2=
}
sfarsit() {
  opreste
  if [ "${OLVI_BENCH_PASTREAZA:-0}" != 1 ]; then rm -rf "$WORK"; fi
}
trap sfarsit EXIT

c="curl -s -b olvi=$OLVI_CHEIE -o /dev/null"
for r in $(seq 1 "$REPETARI"); do
  PID1=$(OLVI_BIN=$OLVI python3 "$PROCES" start "$cab" $P1 "$WORK/olvi-$P1.log")
  [ -z "$INAINTE" ] || PID2=$(OLVI_BIN=$INAINTE python3 "$PROCES" start "$cabv" $P2 "$WORK/olvi-$P2.log")
  # The peak of a fresh server after the desk and the tree in its three modes.
  varf=()
  for p in $P1 ${INAINTE:+$P2}; do
    for q in "api/masa" "api/structura" "api/structura?acte=1" "api/structura?acte=2"; do
      $c "http://127.0.0.1:$p/$q"
    done
  done
  varf+=("$(awk '/VmHWM/{print $2}' "/proc/$PID1/status")")
  [ -z "$INAINTE" ] || varf+=("$(awk '/VmHWM/{print $2}' "/proc/$PID2/status")")
  comenzi=(-n find "bash -c 'cd $cab && find ACTE masa -printf \"%s %T@\n\" >/dev/null'"
           -n nume "bash -c 'cd $cab && find ACTE masa -printf \"%y %p\n\" >/dev/null'")
  for q in masa structura stare; do
    u=api/$q
    [ $q = structura ] && u="api/structura?acte=2"
    comenzi+=(-n "$q" "$c http://127.0.0.1:$P1/$u")
    [ -z "$INAINTE" ] || comenzi+=(-n "$q-inainte" "$c http://127.0.0.1:$P2/$u")
  done
  incarcare=$(cut -d' ' -f1 /proc/loadavg)
  hyperfine -N --style basic -w 3 -r "$RULARI" --export-json "$WORK/scara-$r.json" \
    "${comenzi[@]}" >/dev/null
  incarcare="$incarcare-$(cut -d' ' -f1 /proc/loadavg)"
  opreste
  python3 - "$WORK/scara-$r.json" "$cab/tehnic/date.txt" "$N" "$r" "$incarcare" "${varf[@]}" <<'PY'
import json, os, sys
fisier, date, n, r, incarcare, *varf = sys.argv[1:]
t = {x["command"]: x["mean"] * 1e3 for x in json.load(open(fisier))["results"]}
f = t["find"]
fn = t["nume"]
limita = 3 * os.path.getsize(date) / 2**20 + 20
print("N=%s rularea %s (incarcare %s): find %.0f ms, find fara stat %.0f ms"
      % (n, r, incarcare, f, fn))
for q in ("masa", "structura", "stare"):
    rand = "  %-10s %7.0f ms  / find %.3f  / fara stat %.3f" % (q, t[q], t[q] / f, t[q] / fn)
    if q + "-inainte" in t:
        rand += "   build-ul dinainte %7.0f ms  / find %.3f" % (t[q + "-inainte"], t[q + "-inainte"] / f)
    print(rand)
rand = "  varf memorie %.1f MiB" % (int(varf[0]) / 1024)
if len(varf) > 1:
    rand += "   build-ul dinainte %.1f MiB" % (int(varf[1]) / 1024)
print(rand + "   (limita %.1f = 3 x date.txt + 20)" % limita)
PY
done
