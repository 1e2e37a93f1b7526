// The cabinet lock: its line, the decision at start-up, the refreshing
// thread, and the switch to reading when the lock is lost.
#include "cabinet/blocare.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "cabinet/fs.h"
#include "core/text.h"

namespace {

std::string fisier_blocare() { return uneste(TEHNIC, FISIER_BLOCARE); }

// A name as the line holds it: a tab or a line end would cut the line.
std::string curat(const std::string& s) {
  std::string r;
  for (char c : s) r += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  return r;
}

bool numar64(std::string_view s, int64_t& n) {
  if (s.empty() || s.size() > 18) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

// The holder's side (the OS lock, the line it keeps, the thread) is
// process state: BLOCARE in core/stare.

bool acelasi(const Detinator& a, const Detinator& b) {
  return egal_fara_caz(a.calculator, b.calculator) && a.pid == b.pid && a.pornit == b.pornit;
}

// Reads the line the file holds now; false when it holds none.
bool citeste_detinator(Detinator& d) {
  std::string t;
  if (!p_citeste_scurt(fisier_blocare(), MAX_TEXT_BLOCARE, t)) return false;
  return blocare_din_text(t, d) != 0;
}

// Every minute: the line again, with the time. A line that another
// computer's program wrote meanwhile (a synced folder, after this computer
// slept past the limit) means the cabinet is no longer ours: the line is
// left as it is and the lock counts as lost.
void reimprospateaza() {
  BlocareTinuta& t = BLOCARE;
  std::unique_lock<std::mutex> l(t.m);
  while (!t.gata) {
    t.cv.wait_for(l, std::chrono::seconds(REIMPROSPATARE_SECUNDE), [&] { return t.gata; });
    if (t.gata) break;
    Detinator acum;
    if (citeste_detinator(acum) && !acelasi(acum, t.eu)) {
      t.pierdut = true;
      break;
    }
    t.eu.reimprospatat = static_cast<int64_t>(std::time(nullptr));
    p_blocare_scrie(t.h, blocare_text(t.eu));
  }
}

void devine_cititor(const Detinator& d) {
  DOAR_CITIRE = 1;
  DETINATOR = d;
  p_doar_citire(ROOT);
}

}  // namespace

std::string blocare_text(const Detinator& d) {
  return curat(d.calculator) + "\t" + curat(d.utilizator) + "\t" + std::to_string(d.pid) + "\t" +
         std::to_string(d.pornit) + "\t" + std::to_string(d.deschis) + "\t" +
         std::to_string(d.reimprospatat) + "\n";
}

bool blocare_din_text(std::string_view text, Detinator& d) {
  text = fara_bom(text);
  size_t sf = text.find_first_of("\r\n");
  if (sf != std::string_view::npos) text = text.substr(0, sf);
  std::vector<std::string_view> c;
  for (size_t i = 0;;) {
    size_t j = text.find('\t', i);
    c.push_back(text.substr(i, j == std::string_view::npos ? j : j - i));
    if (j == std::string_view::npos) break;
    i = j + 1;
  }
  int64_t pid = 0;
  Detinator r;
  if (c.size() != 6 || c[0].empty() || !numar64(c[2], pid) || pid > 0x7fffffff ||
      !numar64(c[3], r.pornit) || !numar64(c[4], r.deschis) || !numar64(c[5], r.reimprospatat))
    return false;
  r.calculator = std::string(c[0]);
  r.utilizator = std::string(c[1]);
  r.pid = static_cast<int>(pid);
  d = std::move(r);
  return true;
}

Decizie blocare_decide(bool ocupat, const Detinator* vechi, const std::string& calculator,
                       int64_t acum, int64_t pornit_vechi) {
  if (ocupat) return Decizie::CITESC;
  if (!vechi) return Decizie::TIN;
  if (egal_fara_caz(vechi->calculator, calculator)) {
    // The OS lock was free, yet the line names a live process here: a file
    // system without locks. The same process, not one that reuses its id.
    bool viu = pornit_vechi == 0 ||
               (pornit_vechi > 0 && std::llabs(pornit_vechi - vechi->pornit) <= TOLERANTA_PORNIRE_SECUNDE);
    return pornit_vechi >= 0 && viu ? Decizie::CITESC : Decizie::PREIAU;
  }
  int64_t varsta = acum - vechi->reimprospatat;
  return std::llabs(varsta) < BLOCARE_VECHE_SECUNDE ? Decizie::CITESC : Decizie::PREIAU;
}

namespace {

// Takes the lock when nobody holds it or its holder is gone; else becomes
// a reader, or stays one (`era_cititor`) with the holder's line read
// again. True when held.
bool ia(bool era_cititor) {
  BlocareTinuta& t = BLOCARE;
  blocare_t h = BLOCARE_NUL;
  Stare s = p_blocheaza(fisier_blocare(), &h);
  Detinator vechi;
  bool are = citeste_detinator(vechi);
  std::string calculator = p_calculator();
  int64_t acum = static_cast<int64_t>(std::time(nullptr));
  int64_t pornit = are && egal_fara_caz(vechi.calculator, calculator)
                       ? p_pornirea_procesului(vechi.pid)
                       : -1;
  bool ocupat = s.fel == Fel::OCUPAT;
  // A file that cannot even be opened (a read-only share, no right to
  // write): a program that cannot lock cannot write either.
  bool deschis = s || ocupat || h != BLOCARE_NUL;
  Decizie dz = deschis ? blocare_decide(ocupat, are ? &vechi : nullptr, calculator, acum, pornit)
                       : Decizie::CITESC;
  if (dz == Decizie::CITESC) {
    p_blocare_elibereaza(h, false);
    if (!are) vechi = Detinator{};
    if (era_cititor) {
      if (are) DETINATOR = vechi;
    } else {
      DOAR_CITIRE = 1;
      DETINATOR = vechi;
      p_doar_citire(ROOT);
    }
    return false;
  }
  PRELUAT = dz == Decizie::PREIAU ? vechi : Detinator{};
  t.h = h;
  t.gata = false;
  t.pierdut = false;
  t.eu.calculator = calculator;
  t.eu.utilizator = p_utilizator();
  t.eu.pid = p_pid();
  t.eu.pornit = p_pornirea_procesului(t.eu.pid);
  if (t.eu.pornit < 0) t.eu.pornit = 0;
  t.eu.deschis = t.eu.reimprospatat = acum;
  p_blocare_scrie(h, blocare_text(t.eu));
  t.fir = std::thread(reimprospateaza);
  if (era_cititor) {
    p_doar_citire("");
    DOAR_CITIRE = 0;
    DETINATOR = Detinator{};
  }
  return true;
}

}  // namespace

void blocare_ia() { ia(false); }

bool blocare_reia() { return DOAR_CITIRE && ia(true); }

void blocare_verifica() {
  if (DOAR_CITIRE || !BLOCARE.pierdut) return;
  Detinator d;
  citeste_detinator(d);
  blocare_elibereaza();
  devine_cititor(d);
}

void blocare_elibereaza() {
  BlocareTinuta& t = BLOCARE;
  {
    std::lock_guard<std::mutex> l(t.m);
    t.gata = true;
  }
  t.cv.notify_all();
  if (t.fir.joinable()) t.fir.join();
  if (t.h != BLOCARE_NUL) {
    // A lost lock's line is another program's now.
    p_blocare_elibereaza(t.h, !t.pierdut);
    t.h = BLOCARE_NUL;
  }
}
