#!/usr/bin/env bash
# The benchmarks against the limits: each pair measured side by side in one
# run, ratios printed at the end. Public tools only (hyperfine, curl, wrk,
# Debian's nginx). Everything listens on 127.0.0.1 and is stopped at the end.
#
# Usage: bench/ruleaza.sh [WORK]      (WORK: scratch folder, default
#        /tmp/olvi-bench; it needs about 5 GiB and is removed at the end
#        unless OLVI_BENCH_PASTREAZA=1)
# Uses build/bench/olvi (built first when missing: a Release build).
set -euo pipefail

AICI=$(cd "$(dirname "$0")" && pwd)
RADACINA=$(dirname "$AICI")
WORK=${1:-/tmp/olvi-bench}
OLVI=$RADACINA/build/bench/olvi
PORT=18911          # the cabinet servers take PORT, PORT+1, ...
PORT_NGINX=18931
RULARI=${OLVI_BENCH_RULARI:-10}
# Sections to run (all by default): 1 listings and memory, 2 fingerprints,
# 3 file serving, import and fresh connections, 4 backup.
PARTI=${OLVI_BENCH_PARTI:-1 2 3 4}
vrea() { [[ " $PARTI " == *" $1 "* ]]; }
# One launch key for every server of the run; every request carries its
# cookie (posteaza.py reads it from the environment too).
export OLVI_CHEIE=${OLVI_CHEIE:-$(od -An -tx1 -N32 /dev/urandom | tr -d ' \n')}

for t in hyperfine curl wrk nginx python3 cc; do
  command -v "$t" >/dev/null || { echo "lipseste $t (apt-get install -y hyperfine wrk nginx curl)"; exit 1; }
done
if [ ! -x "$OLVI" ]; then
  cmake -S "$RADACINA" -B "$RADACINA/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOLVI_TESTS=OFF
  ninja -C "$RADACINA/build/bench"
fi
mkdir -p "$WORK"
liber=$(df -Pk "$WORK" | awk 'NR==2{print $4}')
[ "$liber" -gt $((6 * 1024 * 1024)) ] || { echo "prea putin loc pe disc in $WORK"; exit 1; }

SERVERE=()
NGINX_PID=
oprire() {
  for s in "${SERVERE[@]:-}"; do
    [ -n "$s" ] || continue
    python3 "$PROCES" stop "${s#*:}" "${s%%:*}" || true
  done
  SERVERE=()
  if [ -n "$NGINX_PID" ]; then kill "$NGINX_PID" 2>/dev/null || true; wait "$NGINX_PID" 2>/dev/null || true; NGINX_PID=; fi
  if [ "${OLVI_BENCH_PASTREAZA:-0}" != 1 ]; then rm -rf "$WORK"; fi
}
trap oprire EXIT

# Starts a server on a cabinet; extra environment as "VAR=value" words
# (tools/proces.py starts it, waits for it and stops it, as the tests do).
PROCES=$RADACINA/tools/proces.py
export OLVI_BIN=$OLVI
unset OLVI_WINE
porneste() {  # cabinet port [VAR=value...]
  local cab=$1 port=$2 pid
  shift 2
  pid=$(python3 "$PROCES" start "$cab" "$port" "$WORK/olvi-$port.log" "$@") \
    || { echo "serverul de pe $port nu porneste"; exit 1; }
  SERVERE+=("$pid:$port")
}
opreste() {  # port
  local port=$1 rest=()
  for s in "${SERVERE[@]}"; do
    if [ "${s#*:}" = "$port" ]; then
      python3 "$PROCES" stop "$port" "${s%%:*}"
    else
      rest+=("$s")
    fi
  done
  SERVERE=("${rest[@]:-}")
}
pid_port() { for s in "${SERVERE[@]}"; do [ "${s#*:}" = "$1" ] && echo "${s%%:*}"; done; }

REZ=$WORK/rezultate
mkdir -p "$REZ"
hf() {  # name, then hyperfine arguments
  local nume=$1
  shift
  hyperfine -N --style basic --export-json "$REZ/$nume.json" "$@" | grep -E '^(Benchmark|  Time)'
}

echo "== masina"
echo "nproc: $(nproc)"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|Core|L2|L3)' || true
uname -sr

# ---- 1. desk listing and tree at N = 10,000 and 20,000 ---------------------
for n in 10000 20000; do
  if ! vrea 1 && [ $n = 20000 ]; then continue; fi
  cab=$WORK/c$n
  [ -d "$cab" ] || python3 "$AICI/genereaza.py" "$cab" "$n"
done
if vrea 1; then
porneste "$WORK/c10000" $PORT
porneste "$WORK/c20000" $((PORT + 1))
# OLVI_BENCH_INAINTE: the same listings by another build, on a hard-linked
# copy of each cabinet (its own folders, the same files).
lista_inainte() {  # n port
  [ -n "${OLVI_BENCH_INAINTE:-}" ] || return 0
  # tehnic/ copied for real: the lock file is written in place.
  [ -d "$WORK/c$1-inainte" ] || { cp -al "$WORK/c$1" "$WORK/c$1-inainte" &&
    rm -rf "$WORK/c$1-inainte/tehnic" && cp -a "$WORK/c$1/tehnic" "$WORK/c$1-inainte/tehnic"; }
  OLVI=$OLVI_BENCH_INAINTE porneste "$WORK/c$1-inainte" "$2"
  inainte=(-n "masa-inainte$1" "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$2/api/masa"
           -n "structura-inainte$1" "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$2/api/structura?acte=2")
}
for n in 10000 20000; do
  p=$PORT; [ $n = 20000 ] && p=$((PORT + 1))
  inainte=()
  lista_inainte $n $((PORT + 7))
  echo "== N=$n: /api/masa, /api/structura?acte=2, find (cache cald)"
  hf "lista$n" -w 3 -r "$RULARI" \
    -n "find$n" "bash -c 'cd $WORK/c$n && find ACTE masa -printf \"%s %T@\n\" >/dev/null'" \
    -n "masa$n" "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$p/api/masa" \
    -n "structura$n" "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$p/api/structura?acte=2" \
    "${inainte[@]}"
  if [ -n "${OLVI_BENCH_INAINTE:-}" ]; then opreste $((PORT + 7)); rm -rf "$WORK/c$n-inainte"; fi
done

# Peak memory of the 20,000-card server after it served each listing.
for q in "api/masa" "api/structura" "api/structura?acte=1" "api/structura?acte=2"; do
  curl -s -b olvi=$OLVI_CHEIE -o /dev/null "http://127.0.0.1:$((PORT + 1))/$q"
done
VARF=$(awk '/VmHWM/{print $2}' "/proc/$(pid_port $((PORT + 1)))/status")
DATE=$(stat -c %s "$WORK/c20000/tehnic/date.txt")
echo "$VARF $DATE" >"$REZ/memorie.txt"
opreste $PORT
opreste $((PORT + 1))
fi

# ---- 2. first desk listing of 1 GiB of new files vs FNV-1a ----------------
if vrea 2; then
echo "== 1 GiB pe masa: prima listare vs FNV-1a intr-un fir"
cc -O2 -o "$WORK/fnv" "$AICI/fnv.c"
m=$WORK/masa1g
mkdir -p "$m/ACTE" "$m/masa/aduse" "$m/tehnic" "$m/STERS"
: >"$m/tehnic/date_inainte_de_v16.txt"
head -c $((4 << 20)) /dev/urandom >"$WORK/bloc"
for i in $(seq 1 256); do
  { printf '%016d' "$i"; tail -c +17 "$WORK/bloc"; } >"$m/masa/Scan $(printf %03d "$i").pdf"
done
porneste "$m" $((PORT + 2))
hf "fnv" -w 2 -r "$RULARI" \
  -n fnv "bash -c '$WORK/fnv \"$m\"/masa/*.pdf >/dev/null'" \
  -n "masa-prima" --prepare "rm -f $m/tehnic/amprente.txt" \
  "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$((PORT + 2))/api/masa"
# The second listing must read no content: bytes read by the server while
# it answers (the technical files are read, the 1 GiB is not).
pid=$(pid_port $((PORT + 2)))
curl -s -b olvi=$OLVI_CHEIE -o /dev/null "http://127.0.0.1:$((PORT + 2))/api/masa"
inainte=$(awk '/^rchar/{print $2}' "/proc/$pid/io")
curl -s -b olvi=$OLVI_CHEIE -o /dev/null "http://127.0.0.1:$((PORT + 2))/api/masa"
dupa=$(awk '/^rchar/{print $2}' "/proc/$pid/io")
echo "$((dupa - inainte))" >"$REZ/a-doua.txt"
# The server's fingerprints against the reference's.
"$WORK/fnv" "$m"/masa/*.pdf | awk '{print $1}' | sort >"$WORK/fnv-ref.txt"
awk -F'\t' '{print $4}' "$m/tehnic/amprente.txt" | sort >"$WORK/fnv-olvi.txt"
cmp -s "$WORK/fnv-ref.txt" "$WORK/fnv-olvi.txt" && echo da >"$REZ/amprente-egale.txt" || echo nu >"$REZ/amprente-egale.txt"
opreste $((PORT + 2))
rm -rf "$m" "$WORK/bloc"
fi

# ---- 3. /api/fisier of 200 MiB, POST /api/importa of 300 MiB, versiune ----
if vrea 3; then
f=$WORK/fis
mkdir -p "$f/ACTE" "$f/masa/aduse" "$f/tehnic" "$f/STERS" "$WORK/www"
: >"$f/tehnic/date_inainte_de_v16.txt"
head -c $((200 << 20)) /dev/urandom >"$f/masa/mare.bin"
ln "$f/masa/mare.bin" "$WORK/www/mare.bin"
head -c $((300 << 20)) /dev/urandom >"$WORK/import.bin"
sed -e "s|@PORT@|$PORT_NGINX|" -e "s|@ROOT@|$WORK/www|" -e "s|@TMP@|$WORK|g" \
  "$AICI/nginx.conf" >"$WORK/nginx.conf"
porneste "$f" $((PORT + 3))
curl -s -b olvi=$OLVI_CHEIE "http://127.0.0.1:$((PORT + 3))/api/versiune" >"$WORK/www/versiune.json"
nginx -c "$WORK/nginx.conf" -p "$WORK" &
NGINX_PID=$!
for _ in $(seq 50); do curl -s -b olvi=$OLVI_CHEIE -m 1 -o /dev/null "http://127.0.0.1:$PORT_NGINX/versiune.json" && break; sleep 0.1; done

# OLVI_BENCH_INAINTE: another build's olvi (olvi.html beside it), served
# side by side on a copy of the cabinet holding the same file.
inainte=()
if [ -n "${OLVI_BENCH_INAINTE:-}" ]; then
  f2=$WORK/fis-inainte
  mkdir -p "$f2/ACTE" "$f2/masa/aduse" "$f2/tehnic" "$f2/STERS"
  : >"$f2/tehnic/date_inainte_de_v16.txt"
  ln "$f/masa/mare.bin" "$f2/masa/mare.bin"
  OLVI=$OLVI_BENCH_INAINTE porneste "$f2" $((PORT + 6))
  inainte=(-n olvi-inainte "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$((PORT + 6))/api/fisier?cale=masa/mare.bin")
fi
echo "== /api/fisier 200 MiB vs nginx (sendfile)"
hf "fisier" -w 2 -r "$RULARI" \
  -n nginx "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$PORT_NGINX/mare.bin" \
  -n olvi "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$((PORT + 3))/api/fisier?cale=masa/mare.bin" \
  "${inainte[@]}"
# The processor time each server spends on the same 10 downloads (user and
# system, from /proc): loopback and curl bound the wall time of all of them,
# so this is where sending from the file instead of through a buffer shows.
cpu_ms() { awk '{print ($14 + $15) * 1000 / '"$(getconf CLK_TCK)"'}' "/proc/$1/stat"; }
cpu_fisier() {  # name pid url
  local inainte dupa
  inainte=$(cpu_ms "$2")
  for _ in $(seq 10); do curl -s -b olvi=$OLVI_CHEIE -o /dev/null "$3"; done
  dupa=$(cpu_ms "$2")
  echo "$1 $(awk "BEGIN{print $dupa - $inainte}")" >>"$REZ/fisier-cpu.txt"
}
: >"$REZ/fisier-cpu.txt"
cpu_fisier nginx "$(pgrep -P "$NGINX_PID" | head -1)" "http://127.0.0.1:$PORT_NGINX/mare.bin"
cpu_fisier olvi "$(pid_port $((PORT + 3)))" "http://127.0.0.1:$((PORT + 3))/api/fisier?cale=masa/mare.bin"
if [ -n "${OLVI_BENCH_INAINTE:-}" ]; then
  cpu_fisier olvi-inainte "$(pid_port $((PORT + 6)))" "http://127.0.0.1:$((PORT + 6))/api/fisier?cale=masa/mare.bin"
  opreste $((PORT + 6)); rm -rf "$f2"
fi
cmp -s <(curl -s -b olvi=$OLVI_CHEIE "http://127.0.0.1:$((PORT + 3))/api/fisier?cale=masa/mare.bin") "$f/masa/mare.bin" \
  && echo da >"$REZ/fisier-egal.txt" || echo nu >"$REZ/fisier-egal.txt"

echo "== POST /api/importa 300 MiB vs cp pe acelasi disc"
# The client sends with sendfile (posteaza.py): curl uploads in 64 KiB
# pieces and would measure itself. The sink (primeste.py) only receives the
# same bytes: the floor that loopback TCP sets for any server here.
python3 "$AICI/primeste.py" $((PORT + 5)) "$RULARI" >"$REZ/primire.txt" &
SINK=$!
sleep 0.5
hf "importa" -w 1 -r "$RULARI" \
  -n cp --prepare "bash -c 'rm -f $f/masa/copie.bin; sync'" "cp $WORK/import.bin $f/masa/copie.bin" \
  -n olvi --prepare "bash -c 'rm -f $f/masa/import.bin; sync'" \
  "python3 $AICI/posteaza.py $((PORT + 3)) /api/importa?nume=import.bin $WORK/import.bin" \
  -n doar-primire --prepare "sync" \
  "python3 $AICI/posteaza.py $((PORT + 5)) /x $WORK/import.bin"
kill "$SINK" 2>/dev/null || true
wait "$SINK" 2>/dev/null || true
cmp -s "$WORK/import.bin" "$f/masa/import.bin" && echo da >"$REZ/import-egal.txt" || echo nu >"$REZ/import-egal.txt"

echo "== /api/versiune, o conexiune noua la fiecare cerere, vs nginx (Connection: close)"
wrk -t1 -c1 -d5s -H "Connection: close" "http://127.0.0.1:$PORT_NGINX/versiune.json" | tee "$REZ/wrk-nginx.txt" | grep -E 'Requests/sec|requests in'
wrk -t1 -c1 -d5s -H "Connection: close" -H "Cookie: olvi=$OLVI_CHEIE" "http://127.0.0.1:$((PORT + 3))/api/versiune" | tee "$REZ/wrk-olvi.txt" | grep -E 'Requests/sec|requests in'
opreste $((PORT + 3))
kill "$NGINX_PID"; wait "$NGINX_PID" 2>/dev/null || true; NGINX_PID=
rm -rf "$f" "$WORK/www" "$WORK/import.bin"
fi

# ---- 4. backup of the 10,000-document cabinet vs cp -r ---------------------
if vrea 4; then
echo "== /api/salvare (N=10000) vs cp -r --preserve=timestamps"
d=$WORK/disc
mkdir -p "$d"
porneste "$WORK/c10000" $((PORT + 4)) "OLVI_DISCURI=E|disc|bench|$d"
hf "salvare" -w 1 -r "$RULARI" \
  -n cp --prepare "rm -rf $d/cp" \
  "bash -c 'mkdir $d/cp && cp -r --preserve=timestamps $WORK/c10000/ACTE $WORK/c10000/tehnic $WORK/c10000/masa $d/cp/'" \
  -n olvi --prepare "rm -rf $d/OLVI_salvare" \
  "curl -s -b olvi=$OLVI_CHEIE -o /dev/null http://127.0.0.1:$((PORT + 4))/api/salvare?disc=E"
opreste $((PORT + 4))
rm -rf "$d"
fi

# ---- ratios ------------------------------------------------------------------
python3 - "$REZ" <<'EOF'
import json, os, re, sys
rez = sys.argv[1]
def are(nume):
    return os.path.exists(os.path.join(rez, nume))
def medii(nume):
    with open(os.path.join(rez, nume + ".json")) as f:
        return {r["command"]: r["mean"] for r in json.load(f)["results"]}
rand = []
def tinta(text, val, bun):
    rand.append("%-62s %8.3f  %s" % (text, val, "DA" if bun else "NU"))
if are("lista10000.json") and are("lista20000.json"):
    l = {n: medii("lista%d" % n) for n in (10000, 20000)}
    for n in (10000, 20000):
        for c in ("masa", "structura"):
            r = l[n]["%s%d" % (c, n)] / l[n]["find%d" % n]
            tinta("%s N=%d / find (<= 2)" % (c, n), r, r <= 2)
    for c in ("masa", "structura"):
        r = l[20000][c + "20000"] / l[10000][c + "10000"]
        tinta("%s N=20000 / N=10000 (<= 2.2)" % c, r, r <= 2.2)
    for n in (10000, 20000):
        for c in ("masa", "structura"):
            if "%s-inainte%d" % (c, n) in l[n]:
                r = l[n]["%s-inainte%d" % (c, n)] / l[n]["find%d" % n]
                rand.append("%-62s %8.3f" % ("  build-ul dinainte: %s N=%d / find" % (c, n), r))
if are("fnv.json"):
    f = medii("fnv")
    r = f["fnv"] / f["masa-prima"]
    tinta("prima listare 1 GiB: debit / debitul FNV (>= 0.9)", r, r >= 0.9)
    a_doua = int(open(os.path.join(rez, "a-doua.txt")).read())
    tinta("a doua listare: octeti cititi, MiB (nu citeste continutul)", a_doua / 2**20, a_doua < 2**20)
    egale = open(os.path.join(rez, "amprente-egale.txt")).read().strip() == "da"
    tinta("amprentele serverului = cele de referinta", 1 if egale else 0, egale)
if are("fisier.json"):
    f = medii("fisier")
    r = f["nginx"] / f["olvi"]
    tinta("/api/fisier 200 MiB: debit / debitul nginx (>= 0.8)", r, r >= 0.8)
    egal = open(os.path.join(rez, "fisier-egal.txt")).read().strip() == "da"
    tinta("/api/fisier trimite exact fisierul", 1 if egal else 0, egal)
    cpu = dict(l.split() for l in open(os.path.join(rez, "fisier-cpu.txt")) if l.strip())
    for n in ("olvi", "olvi-inainte"):
        if n in cpu and float(cpu["nginx"]) > 0:
            rand.append("%-62s %8.3f" % ("  timp de procesor pe 10 descarcari, %s / nginx" % n,
                                         float(cpu[n]) / float(cpu["nginx"])))
    rand.append("  timp de procesor pe 10 descarcari, ms: " +
                ", ".join("%s %s" % kv for kv in sorted(cpu.items())))
    if "olvi-inainte" in f:
        r = f["nginx"] / f["olvi-inainte"]
        rand.append("%-62s %8.3f" % ("  build-ul dinainte: debit / debitul nginx", r))
    f = medii("importa")
    r = f["olvi"] / f["cp"]
    tinta("POST /api/importa 300 MiB / cp (<= 1.5)", r, r <= 1.5)
    egal = open(os.path.join(rez, "import-egal.txt")).read().strip() == "da"
    tinta("fisierul importat = cel trimis", 1 if egal else 0, egal)
    r = f["doar-primire"] / f["cp"]
    rand.append("%-62s %8.3f  (doar primirea pe TCP local, fara disc)" % ("  pragul: un receptor gol / cp", r))
if are("salvare.json"):
    f = medii("salvare")
    r = f["olvi"] / f["cp"]
    tinta("/api/salvare N=10000 / cp -r (<= 1.2)", r, r <= 1.2)
def rps(nume):
    t = open(os.path.join(rez, nume)).read()
    return float(re.search(r"Requests/sec:\s*([0-9.]+)", t).group(1))
if are("wrk-olvi.txt"):
    r = rps("wrk-olvi.txt") / rps("wrk-nginx.txt")
    tinta("/api/versiune cereri/s / nginx (>= 0.8)", r, r >= 0.8)
if are("memorie.txt"):
    varf, date = map(int, open(os.path.join(rez, "memorie.txt")).read().split())
    limita = 3 * date / 1024 + 20 * 1024
    tinta("varf memorie N=20000, MiB (<= %.1f = 3 x date.txt + 20)" % (limita / 1024), varf / 1024, varf <= limita)
print()
print("== rapoarte (media rularilor)")
for x in rand:
    print(x)
print()
for nume in ("lista10000", "lista20000", "fnv", "fisier", "importa", "salvare"):
    if not are(nume + ".json"):
        continue
    for c, m in medii(nume).items():
        print("  %-12s %-14s %9.1f ms" % (nume, c, m * 1000))
if are("wrk-olvi.txt"):
  print("  versiune     nginx %8.0f cereri/s, olvi %8.0f cereri/s" % (rps("wrk-nginx.txt"), rps("wrk-olvi.txt")))
EOF
