// The call table both systems share: the public file calls on top of it,
// the table in use, and the fault table that a test (or OLVI_DEFECTE) puts
// over the system's to make chosen calls fail.
//
// Order: kinds, the table in use, the public calls, the fault plan.
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/intern.h"

// ---- kinds -------------------------------------------------------------------

namespace {
constexpr int NUMAR_FELURI = static_cast<int>(Fel::NUMAR_FELURI);
}  // namespace

const char* p_nume_fel(Fel f) {
  int i = static_cast<int>(f);
  return i >= 0 && i < NUMAR_FELURI ? NUME_FELURI[i].nume : "alta";
}

Fel fel_errno(int e) {
  switch (e) {
    case 0: return Fel::BINE;
    case ENOENT: case ENOTDIR: case ENXIO: case ENODEV: return Fel::LIPSA;
    case EEXIST: return Fel::EXISTA;
    case EBUSY: case ETXTBSY: case EADDRINUSE: return Fel::OCUPAT;
    case EACCES: case EPERM: case EROFS: return Fel::INTERZIS;
    case ENAMETOOLONG: return Fel::PREA_LUNG;
    // A network file system whose server is gone or slow. EIO stays ALTA:
    // a local disk says it too, and a failing disk is no network.
    case ETIMEDOUT: case EHOSTUNREACH: case ENETUNREACH: case ENETDOWN: case ENOTCONN:
    case ECONNRESET: case ECONNABORTED:
#ifdef EHOSTDOWN
    case EHOSTDOWN:
#endif
#ifdef ESTALE
    case ESTALE:
#endif
      return Fel::RETEA;
    case ENOSPC: case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return Fel::PLIN;
    default: return Fel::ALTA;
  }
}

// ---- failures seen, and the cloud marks -------------------------------------------

namespace {
std::array<std::atomic<uint64_t>, NUMAR_FELURI> ESECURI{};

// The OLVI_NOR fragments; set once at start-up, before any file call.
std::vector<std::string> NOR;

// The path with "/" for every separator, as the fragments are written.
std::string cu_slash(const std::string& cale) {
  std::string c = cale;
  for (char& ch : c)
    if (ch == '\\') ch = '/';
  return c;
}
}  // namespace

Stare noteaza(Stare s) {
  int i = static_cast<int>(s.fel);
  if (s.fel != Fel::BINE && i < NUMAR_FELURI) ESECURI[i].fetch_add(1, std::memory_order_relaxed);
  return s;
}

uint64_t p_esecuri(Fel f) {
  int i = static_cast<int>(f);
  return i >= 0 && i < NUMAR_FELURI ? ESECURI[i].load(std::memory_order_relaxed) : 0;
}

bool marcat_nor(const std::string& cale) {
  if (NOR.empty()) return false;
  std::string c = cu_slash(cale);
  for (const std::string& f : NOR)
    if (c.find(f) != std::string::npos) return true;
  return false;
}

namespace {
// A copy of a marked file reads it: it fails as an offline provider's
// would, and says so, so that a test sees every read the program made.
bool copie_nor(const std::string& cale, Stare& s) {
  if (!marcat_nor(cale)) return false;
  std::fprintf(stderr, "OLVI_NOR: copiaza %s\n", cale.c_str());
  s = Stare{Fel::NOR, 0};
  return true;
}
}  // namespace

void p_nor_din_mediu() { p_pune_nor(p_env("OLVI_NOR")); }

void p_pune_nor(const std::string& v) {
  NOR.clear();
  size_t i = 0;
  while (i <= v.size()) {
    size_t j = v.find_first_of(",;", i);
    if (j == std::string::npos) j = v.size();
    std::string f = cu_slash(v.substr(i, j - i));
    if (!f.empty()) NOR.push_back(f);
    i = j + 1;
  }
}

int p_doar_in_nor(const std::string& path) {
  return marcat_nor(path) || os_doar_in_nor(path);
}

// ---- the table in use ----------------------------------------------------------

namespace {
std::atomic<const TabelOS*> IN_FOLOSINTA{nullptr};
}  // namespace

const TabelOS& p_tabel() {
  const TabelOS* t = IN_FOLOSINTA.load(std::memory_order_acquire);
  return t ? *t : p_tabel_sistem();
}

const TabelOS* p_pune_tabel(const TabelOS* t) {
  const TabelOS* vechi = IN_FOLOSINTA.exchange(t, std::memory_order_acq_rel);
  return vechi ? vechi : &p_tabel_sistem();
}

// ---- the public calls ------------------------------------------------------------

// Opening, moving, copying, replacing and deleting meet other programs'
// locks; they go through the system's retry policy.

namespace {
std::string folderul(const std::string& cale) {
  size_t sep = cale.find_last_of(SEP == '/' ? "/" : "/\\");
  return sep == std::string::npos ? std::string(".") : cale.substr(0, sep);
}

// A name made, moved or deleted is on the disk when the call returns, and
// so in the order the calls were made: a register saved after a move never
// reaches the disk without the move. Its failure is not the call's: the
// change is made.
void pe_disc(const std::string& cale) { p_tabel().sync_folder(folderul(cale)); }
}  // namespace

Stare p_fa_folder(const std::string& path) {
  Stare s = noteaza(p_tabel().fa_folder(path));
  if (s) pe_disc(path);
  return s;
}

FILE* p_fopen(const std::string& path, const char* mode, Stare* stare) {
  FILE* f = nullptr;
  Stare s = noteaza(cu_reincercari([&] { return p_tabel().deschide(path, mode, &f); }));
  if (stare) *stare = s;
  if (!s) return nullptr;
  flux_nor(f, mode[0] == 'r' && marcat_nor(path) ? &path : nullptr);
  return f;
}

Stare p_scrie(FILE* f, const void* date, size_t n) { return noteaza(p_tabel().scrie(f, date, n)); }

Stare p_sync(FILE* f) { return noteaza(p_tabel().sync(f)); }

Stare p_muta(const std::string& from, const std::string& to) {
  Stare s = noteaza(cu_reincercari([&] { return p_tabel().muta(from, to); }));
  if (s) {
    pe_disc(to);
    if (folderul(from) != folderul(to)) pe_disc(from);
  }
  return s;
}

Stare p_copiaza(const std::string& from, const std::string& to) {
  Stare s;
  if (copie_nor(from, s)) return noteaza(s);
  return noteaza(cu_reincercari([&] { return p_tabel().copiaza(from, to); }));
}

Stare p_inlocuieste(const std::string& tmp, const std::string& target) {
  Stare s = noteaza(cu_reincercari([&] { return p_tabel().inlocuieste(tmp, target); }));
  if (s) pe_disc(target);
  return s;
}

Stare p_sterge_fisier(const std::string& path) {
  Stare s = noteaza(cu_reincercari([&] { return p_tabel().sterge_fisier(path); }));
  if (s) pe_disc(path);
  return s;
}

Stare p_sterge_folder(const std::string& path) {
  Stare s = noteaza(cu_reincercari([&] { return p_tabel().sterge_folder(path); }));
  if (s) pe_disc(path);
  return s;
}

Stare p_info(const std::string& path, int64_t* marime, int64_t* modificat) {
  return noteaza(p_tabel().info(path, marime, modificat));
}

namespace {
Stare listeaza(const std::string& folder, const std::function<bool(const IntrareOS&)>& fiecare,
               bool cu_legaturi, bool doar_nume) {
  // The marks of the seam, on top of what the system says.
  std::string baza = folder + (folder.empty() || folder.back() == SEP ? "" : std::string(1, SEP));
  return noteaza(p_tabel().listeaza(folder, [&](const IntrareOS& o) {
    if (o.legatura && !cu_legaturi) return true;
    if (NOR.empty() || o.folder || o.nor || !marcat_nor(baza + o.nume)) return fiecare(o);
    IntrareOS m = o;
    m.nor = true;
    return fiecare(m);
  }, doar_nume));
}
}  // namespace

Stare p_listeaza(const std::string& folder,
                 const std::function<bool(const IntrareOS&)>& fiecare, bool doar_nume) {
  return listeaza(folder, fiecare, false, doar_nume);
}

Stare p_listeaza_cu_legaturi(const std::string& folder,
                             const std::function<bool(const IntrareOS&)>& fiecare) {
  return listeaza(folder, fiecare, true, false);
}

Stare c_citeste(FILE* f, void* date, size_t n, bool linie, size_t* citit) {
  errno = 0;
  if (linie) {
    bool gasit = std::fgets(static_cast<char*>(date), static_cast<int>(n), f) != nullptr;
    *citit = gasit;
  } else {
    *citit = std::fread(date, 1, n, f);
  }
  if (!std::ferror(f)) return {};
  return Stare{errno ? fel_errno(errno) : Fel::ALTA, errno};
}

namespace {
// Streams whose planned read failed: the C library's error flag cannot be
// set from outside. Filled only under a fault plan.
std::mutex CITIRI_ESUATE_M;
std::unordered_set<FILE*> CITIRI_ESUATE;
std::atomic<bool> ARE_ESUATE{false};

void uita_esuat(FILE* f) {
  if (!ARE_ESUATE.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
  CITIRI_ESUATE.erase(f);  // a new stream at a closed one's address
}

// Streams opened for reading on a file OLVI_NOR marks, with its path.
// Opening a placeholder works (OneDrive fetches the content on the first
// read); its reads fail with NOR as they do offline. Filled only when
// OLVI_NOR is set.
std::unordered_map<FILE*, std::string> FLUXURI_NOR;

// Whether the read from `f` is one of a marked file; it is then said on
// stderr ("OLVI_NOR: citeste <path>") and fails, leaving the stream failed.
bool citire_nor(FILE* f, Stare& s) {
  if (NOR.empty()) return false;
  std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
  auto i = FLUXURI_NOR.find(f);
  if (i == FLUXURI_NOR.end()) return false;
  std::fprintf(stderr, "OLVI_NOR: citeste %s\n", i->second.c_str());
  CITIRI_ESUATE.insert(f);
  ARE_ESUATE.store(true, std::memory_order_release);
  s = Stare{Fel::NOR, 0};
  return true;
}
}  // namespace

void flux_nor(FILE* f, const std::string* cale) {
  if (NOR.empty()) return;
  std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
  CITIRI_ESUATE.erase(f);  // a new stream at a closed one's address
  if (cale) FLUXURI_NOR[f] = *cale;
  else FLUXURI_NOR.erase(f);
}

size_t p_citeste(FILE* f, void* date, size_t n) {
  size_t citit = 0;
  Stare s;
  if (citire_nor(f, s)) return noteaza(s), 0;
  noteaza(p_tabel().citeste(f, date, n, false, &citit));
  return citit;
}

bool p_citeste_linie(FILE* f, char* buf, int n) {
  size_t citit = 0;
  Stare s;
  if (citire_nor(f, s)) return noteaza(s), false;
  return noteaza(p_tabel().citeste(f, buf, static_cast<size_t>(n), true, &citit)) && citit;
}

bool p_ferror(FILE* f) {
  if (std::ferror(f)) return true;
  if (!ARE_ESUATE.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
  return CITIRI_ESUATE.count(f) > 0;
}

sock_t p_asculta(int port, int backlog, Stare* stare) {
  sock_t s = SOCK_NUL;
  Stare r = p_tabel().asculta(port, backlog, &s);
  if (stare) *stare = r;
  return r ? s : SOCK_NUL;
}

Stare p_trimite_fisier(sock_t s, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  *trimis = 0;
  Stare r;
  // A file OLVI_NOR marks fails as its reads do: nothing may come of it.
  if (citire_nor(f, r)) return noteaza(r);
  return noteaza(p_tabel().trimite_fisier(s, f, de_la, cat, trimis));
}

// ---- the fault plan ----------------------------------------------------------------

namespace {

constexpr int NUMAR = static_cast<int>(Apel::NUMAR_APELURI);

// Set only while no file calls run (start-up, a test's set-up).
std::vector<Defect> PLAN;
std::array<std::atomic<int>, NUMAR> NUMARATE{};

// Counts this call of `a` on `cale` (none for a stream or a port); the
// planned failure when it is one. Every call an item names is said on
// stderr ("OLVI_DEFECTE: muta 3 ocupat <path>"), so that a test knows which
// calls a request made and that its fault was reached; an item of kind
// "bine" only says them.
bool lovit(Apel a, Stare& s, const std::string& cale = std::string()) {
  int i = static_cast<int>(a);
  int n = NUMARATE[i].fetch_add(1, std::memory_order_relaxed) + 1;
  for (const Defect& d : PLAN) {
    if (d.apel == a && n >= d.de_la && (d.pana_la == 0 || n <= d.pana_la)) {
      std::fprintf(stderr, "OLVI_DEFECTE: %s %d %s%s%s\n", p_nume_apel(a), n, p_nume_fel(d.fel),
                   cale.empty() ? "" : " ", cale.c_str());
      if (d.fel == Fel::BINE) return false;
      s = Stare{d.fel, 0};
      return true;
    }
  }
  return false;
}

const TabelOS& S() { return p_tabel_sistem(); }

Stare d_fa_folder(const std::string& p) {
  Stare s;
  return lovit(Apel::FA_FOLDER, s, p) ? s : S().fa_folder(p);
}
Stare d_deschide(const std::string& p, const char* m, FILE** f) {
  Stare s;
  if (lovit(Apel::DESCHIDE, s, p)) return s;
  s = S().deschide(p, m, f);
  if (s) uita_esuat(*f);
  return s;
}
Stare d_scrie(FILE* f, const void* d, size_t n) {
  Stare s;
  return lovit(Apel::SCRIE, s) ? s : S().scrie(f, d, n);
}
Stare d_sync(FILE* f) {
  Stare s;
  return lovit(Apel::SYNC, s) ? s : S().sync(f);
}
Stare d_muta(const std::string& a, const std::string& b) {
  Stare s;
  return lovit(Apel::MUTA, s, a) ? s : S().muta(a, b);
}
Stare d_copiaza(const std::string& a, const std::string& b) {
  Stare s;
  return lovit(Apel::COPIAZA, s, a) ? s : S().copiaza(a, b);
}
Stare d_inlocuieste(const std::string& a, const std::string& b) {
  Stare s;
  return lovit(Apel::INLOCUIESTE, s, b) ? s : S().inlocuieste(a, b);
}
Stare d_sterge_fisier(const std::string& p) {
  Stare s;
  return lovit(Apel::STERGE_FISIER, s, p) ? s : S().sterge_fisier(p);
}
Stare d_sterge_folder(const std::string& p) {
  Stare s;
  return lovit(Apel::STERGE_FOLDER, s, p) ? s : S().sterge_folder(p);
}
Stare d_info(const std::string& p, int64_t* m, int64_t* t) {
  Stare s;
  return lovit(Apel::INFO, s, p) ? s : S().info(p, m, t);
}
Stare d_listeaza(const std::string& p, const std::function<bool(const IntrareOS&)>& f,
                  bool doar_nume) {
  Stare s;
  return lovit(Apel::LISTEAZA, s, p) ? s : S().listeaza(p, f, doar_nume);
}
Stare d_asculta(int port, int backlog, sock_t* r) {
  Stare s;
  return lovit(Apel::ASCULTA, s) ? s : S().asculta(port, backlog, r);
}
// A planned failure reads nothing and leaves the stream failed, as an I/O
// error does.
Stare d_citeste(FILE* f, void* date, size_t n, bool linie, size_t* citit) {
  Stare s;
  if (!lovit(Apel::CITESTE, s)) return S().citeste(f, date, n, linie, citit);
  *citit = 0;
  std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
  CITIRI_ESUATE.insert(f);
  ARE_ESUATE.store(true, std::memory_order_release);
  return s;
}

Stare d_sync_folder(const std::string& p) { return S().sync_folder(p); }
// A planned failure sends nothing.
Stare d_trimite_fisier(sock_t sock, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  Stare s;
  if (!lovit(Apel::TRIMITE_FISIER, s)) return S().trimite_fisier(sock, f, de_la, cat, trimis);
  *trimis = 0;
  return s;
}

const TabelOS TABEL_DEFECTE = {
    .fa_folder = d_fa_folder,
    .deschide = d_deschide,
    .scrie = d_scrie,
    .sync = d_sync,
    .muta = d_muta,
    .copiaza = d_copiaza,
    .inlocuieste = d_inlocuieste,
    .sterge_fisier = d_sterge_fisier,
    .sterge_folder = d_sterge_folder,
    .info = d_info,
    .listeaza = d_listeaza,
    .asculta = d_asculta,
    .citeste = d_citeste,
    .sync_folder = d_sync_folder,
    .trimite_fisier = d_trimite_fisier,
};

std::string_view fara_spatii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A positive whole number of at most nine digits.
bool numar(std::string_view s, int& n) {
  if (s.empty() || s.size() > 9) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1;
}

bool defect(std::string_view item, Defect& d) {
  size_t a = item.find(':');
  size_t b = a == std::string_view::npos ? a : item.find(':', a + 1);
  if (b == std::string_view::npos) return false;
  std::string_view apel = item.substr(0, a), cand = item.substr(a + 1, b - a - 1),
                   fel = item.substr(b + 1);
  int i = 0;
  while (i < NUMAR && apel != NUME_APELURI[i].nume) i++;
  if (i == NUMAR) return false;
  d.apel = static_cast<Apel>(i);
  int f = 0;  // "bine": the calls are only said
  while (f < NUMAR_FELURI && fel != NUME_FELURI[f].nume) f++;
  if (f == NUMAR_FELURI) return false;
  d.fel = static_cast<Fel>(f);
  if (!cand.empty() && cand.back() == '+') {
    d.pana_la = 0;
    return numar(cand.substr(0, cand.size() - 1), d.de_la);
  }
  size_t liniuta = cand.find('-');
  if (liniuta == std::string_view::npos) {
    if (!numar(cand, d.de_la)) return false;
    d.pana_la = d.de_la;
    return true;
  }
  return numar(cand.substr(0, liniuta), d.de_la) &&
         numar(cand.substr(liniuta + 1), d.pana_la) && d.pana_la >= d.de_la;
}

}  // namespace

const char* p_nume_apel(Apel a) {
  int i = static_cast<int>(a);
  return i >= 0 && i < NUMAR ? NUME_APELURI[i].nume : "?";
}

int p_citeste_defecte(const std::string& text, std::vector<Defect>& plan,
                      std::string& eroare) {
  plan.clear();
  std::string_view s = text;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find_first_of(",;", i);
    if (j == std::string_view::npos) j = s.size();
    std::string_view item = fara_spatii(s.substr(i, j - i));
    i = j + 1;
    if (item.empty()) continue;
    Defect d;
    if (!defect(item, d)) {
      eroare.assign(1, '"');
      eroare.append(item);
      eroare.append("\" nu e de forma apel:N:fel, apel:N-M:fel sau apel:N+:fel");
      plan.clear();
      return 0;
    }
    plan.push_back(d);
  }
  return 1;
}

void p_defecte(const std::vector<Defect>& plan) {
  p_pune_tabel(nullptr);
  PLAN = plan;
  for (auto& n : NUMARATE) n.store(0, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> l(CITIRI_ESUATE_M);
    CITIRI_ESUATE.clear();
  }
  if (!PLAN.empty()) p_pune_tabel(&TABEL_DEFECTE);
}

int p_defecte_din_mediu(std::string& eroare) {
  std::vector<Defect> plan;
  if (!p_citeste_defecte(p_env("OLVI_DEFECTE"), plan, eroare)) return 0;
  p_defecte(plan);
  return 1;
}

// ---- read-only ---------------------------------------------------------------------

namespace {

std::string RADACINA_CITITA;
const TabelOS* SUB_PAZA = nullptr;  // the table the guard forwards to

bool sub_radacina(const std::string& p) {
  const std::string& r = RADACINA_CITITA;
  return p.size() >= r.size() && p.compare(0, r.size(), r) == 0 &&
         (p.size() == r.size() || p[r.size()] == SEP);
}

// Said once per refusal: a refusal means a path that writes while only
// reading was meant, which a test should see.
Stare refuz_citire(const char* apel, const std::string& p) {
  std::fprintf(stderr, "OLVI doar citire: %s %s\n", apel, p.c_str());
  return Stare{Fel::ALTA, 0};
}

Stare c_fa_folder(const std::string& p) {
  return sub_radacina(p) ? refuz_citire("fa_folder", p) : SUB_PAZA->fa_folder(p);
}
Stare c_deschide(const std::string& p, const char* m, FILE** f) {
  bool citeste = m[0] == 'r' && std::string_view(m).find('+') == std::string_view::npos;
  if (!citeste && sub_radacina(p)) return refuz_citire("deschide", p);
  return SUB_PAZA->deschide(p, m, f);
}
Stare c_scrie(FILE* f, const void* d, size_t n) { return SUB_PAZA->scrie(f, d, n); }
Stare c_sync(FILE* f) { return SUB_PAZA->sync(f); }
Stare c_muta(const std::string& a, const std::string& b) {
  return sub_radacina(a) || sub_radacina(b) ? refuz_citire("muta", a) : SUB_PAZA->muta(a, b);
}
Stare c_copiaza(const std::string& a, const std::string& b) {
  return sub_radacina(b) ? refuz_citire("copiaza", b) : SUB_PAZA->copiaza(a, b);
}
Stare c_inlocuieste(const std::string& a, const std::string& b) {
  return sub_radacina(a) || sub_radacina(b) ? refuz_citire("inlocuieste", b)
                                            : SUB_PAZA->inlocuieste(a, b);
}
Stare c_sterge_fisier(const std::string& p) {
  return sub_radacina(p) ? refuz_citire("sterge", p) : SUB_PAZA->sterge_fisier(p);
}
Stare c_sterge_folder(const std::string& p) {
  return sub_radacina(p) ? refuz_citire("sterge_folder", p) : SUB_PAZA->sterge_folder(p);
}
Stare c_info(const std::string& p, int64_t* m, int64_t* t) { return SUB_PAZA->info(p, m, t); }
Stare c_listeaza(const std::string& f, const std::function<bool(const IntrareOS&)>& fiecare,
                  bool doar_nume) {
  return SUB_PAZA->listeaza(f, fiecare, doar_nume);
}
Stare c_asculta(int port, int backlog, sock_t* s) { return SUB_PAZA->asculta(port, backlog, s); }
Stare c_citeste(FILE* f, void* d, size_t n, bool linie, size_t* citit) {
  return SUB_PAZA->citeste(f, d, n, linie, citit);
}

Stare c_sync_folder(const std::string& p) { return SUB_PAZA->sync_folder(p); }
Stare c_trimite_fisier(sock_t s, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  return SUB_PAZA->trimite_fisier(s, f, de_la, cat, trimis);
}

const TabelOS TABEL_CITIRE = {
    .fa_folder = c_fa_folder,
    .deschide = c_deschide,
    .scrie = c_scrie,
    .sync = c_sync,
    .muta = c_muta,
    .copiaza = c_copiaza,
    .inlocuieste = c_inlocuieste,
    .sterge_fisier = c_sterge_fisier,
    .sterge_folder = c_sterge_folder,
    .info = c_info,
    .listeaza = c_listeaza,
    .asculta = c_asculta,
    .citeste = c_citeste,
    .sync_folder = c_sync_folder,
    .trimite_fisier = c_trimite_fisier,
};

}  // namespace

void p_doar_citire(const std::string& radacina) {
  if (radacina.empty()) {
    if (SUB_PAZA) p_pune_tabel(SUB_PAZA);
    SUB_PAZA = nullptr;
    return;
  }
  if (SUB_PAZA) return;
  RADACINA_CITITA = radacina;
  SUB_PAZA = &p_tabel();
  p_pune_tabel(&TABEL_CITIRE);
}

// ---- the recorder ------------------------------------------------------------------

namespace {

std::mutex INREG_M;
FILE* INREG = nullptr;
const TabelOS* SUB_INREG = nullptr;  // the table the recorder forwards to
// Streams opened for writing, by the number the record gives them.
std::unordered_map<FILE*, uint64_t> FLUXURI_INREG;
uint64_t URMATORUL_FLUX = 1;

// One line; the caller holds INREG_M.
void rand_inreg(std::initializer_list<std::string_view> campuri) {
  bool primul = true;
  for (std::string_view c : campuri) {
    if (!primul) std::fputc('\t', INREG);
    std::fwrite(c.data(), 1, c.size(), INREG);
    primul = false;
  }
  std::fputc('\n', INREG);
  std::fflush(INREG);
}

void inreg(std::initializer_list<std::string_view> campuri) {
  std::lock_guard<std::mutex> l(INREG_M);
  rand_inreg(campuri);
}

Stare r_fa_folder(const std::string& p) {
  Stare s = SUB_INREG->fa_folder(p);
  if (s) inreg({"fa_folder", p});
  return s;
}
Stare r_deschide(const std::string& p, const char* m, FILE** f) {
  Stare s = SUB_INREG->deschide(p, m, f);
  if (!s) return s;
  std::lock_guard<std::mutex> l(INREG_M);
  if (m[0] == 'r' && std::string_view(m).find('+') == std::string_view::npos) {
    FLUXURI_INREG.erase(*f);  // a new stream at a closed one's address
    return s;
  }
  uint64_t id = URMATORUL_FLUX++;
  FLUXURI_INREG[*f] = id;
  rand_inreg({"deschide", std::to_string(id), m, p});
  return s;
}
Stare r_scrie(FILE* f, const void* d, size_t n) {
  Stare s = SUB_INREG->scrie(f, d, n);
  if (!s || n == 0) return s;
  std::lock_guard<std::mutex> l(INREG_M);
  auto i = FLUXURI_INREG.find(f);
  if (i == FLUXURI_INREG.end()) return s;
  static const char HEX[] = "0123456789abcdef";
  std::string h(2 * n, '0');
  const unsigned char* b = static_cast<const unsigned char*>(d);
  for (size_t k = 0; k < n; k++) {
    h[2 * k] = HEX[b[k] >> 4];
    h[2 * k + 1] = HEX[b[k] & 15];
  }
  rand_inreg({"scrie", std::to_string(i->second), h});
  return s;
}
Stare r_sync(FILE* f) {
  Stare s = SUB_INREG->sync(f);
  if (!s) return s;
  std::lock_guard<std::mutex> l(INREG_M);
  auto i = FLUXURI_INREG.find(f);
  if (i != FLUXURI_INREG.end()) rand_inreg({"sync", std::to_string(i->second)});
  return s;
}
Stare r_muta(const std::string& a, const std::string& b) {
  Stare s = SUB_INREG->muta(a, b);
  if (s) inreg({"muta", a, b});
  return s;
}
Stare r_copiaza(const std::string& a, const std::string& b) {
  Stare s = SUB_INREG->copiaza(a, b);
  if (s) inreg({"copiaza", a, b});
  return s;
}
Stare r_inlocuieste(const std::string& a, const std::string& b) {
  Stare s = SUB_INREG->inlocuieste(a, b);
  if (s) inreg({"inlocuieste", a, b});
  return s;
}
Stare r_sterge_fisier(const std::string& p) {
  Stare s = SUB_INREG->sterge_fisier(p);
  if (s) inreg({"sterge", p});
  return s;
}
Stare r_sterge_folder(const std::string& p) {
  Stare s = SUB_INREG->sterge_folder(p);
  if (s) inreg({"sterge_folder", p});
  return s;
}
Stare r_info(const std::string& p, int64_t* m, int64_t* t) { return SUB_INREG->info(p, m, t); }
Stare r_listeaza(const std::string& f, const std::function<bool(const IntrareOS&)>& fiecare,
                  bool doar_nume) {
  return SUB_INREG->listeaza(f, fiecare, doar_nume);
}
Stare r_asculta(int port, int backlog, sock_t* s) { return SUB_INREG->asculta(port, backlog, s); }
Stare r_citeste(FILE* f, void* d, size_t n, bool linie, size_t* citit) {
  return SUB_INREG->citeste(f, d, n, linie, citit);
}
// Sending a file to a socket changes nothing on the disk.
Stare r_trimite_fisier(sock_t sock, FILE* f, int64_t de_la, size_t cat, size_t* trimis) {
  return SUB_INREG->trimite_fisier(sock, f, de_la, cat, trimis);
}
Stare r_sync_folder(const std::string& p) {
  Stare s = SUB_INREG->sync_folder(p);
  if (s) inreg({"sync_folder", p});
  return s;
}

const TabelOS TABEL_INREGISTRARE = {
    .fa_folder = r_fa_folder,
    .deschide = r_deschide,
    .scrie = r_scrie,
    .sync = r_sync,
    .muta = r_muta,
    .copiaza = r_copiaza,
    .inlocuieste = r_inlocuieste,
    .sterge_fisier = r_sterge_fisier,
    .sterge_folder = r_sterge_folder,
    .info = r_info,
    .listeaza = r_listeaza,
    .asculta = r_asculta,
    .citeste = r_citeste,
    .sync_folder = r_sync_folder,
    .trimite_fisier = r_trimite_fisier,
};

}  // namespace

int p_inregistrare_din_mediu(std::string& eroare) {
  std::string cale = p_env("OLVI_INREGISTRARE");
  if (cale.empty() || INREG) return 1;
  // Straight to the system: the record is no file of the cabinet's.
  FILE* f = nullptr;
  if (!p_tabel_sistem().deschide(cale, "ab", &f)) {
    eroare = "nu pot scrie " + cale;
    return 0;
  }
  INREG = f;
  SUB_INREG = &p_tabel();
  p_pune_tabel(&TABEL_INREGISTRARE);
  return 1;
}
