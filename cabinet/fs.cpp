// The cabinet's file-system layer: thin wrappers over the platform seam,
// the safe replacing write of the technical files, and the line reader the
// registers share.
#include "cabinet/fs.h"

#include <string_view>
#include <vector>

#include "core/stare.h"

bool este_folder(const std::string& cale) { return p_este_folder(cale); }

Stare fa_folder(const std::string& cale) { return p_fa_folder(cale); }

FILE* deschide_fisier(const std::string& cale, const char* mod, Stare* stare) {
  return p_fopen(cale, mod, stare);
}

bool se_deschide(const std::string& cale) {
  Fisier f(p_fopen(cale, "rb"));
  return f != nullptr;
}

void sterge_neterminate(const std::string& folder) {
  std::vector<std::string> v;
  p_listeaza(folder, [&](const IntrareOS& o) {
    if (!o.folder && o.nume.size() > 5 && o.nume[0] == '~' &&
        o.nume.compare(o.nume.size() - 4, 4, ".nou") == 0)
      v.push_back(o.nume);
    return true;
  });
  for (const std::string& n : v) p_sterge_fisier(uneste(folder, n));
}

Prezenta se_deschide_sau_lipseste(const std::string& cale) {
  Stare s;
  Fisier f(p_fopen(cale, "rb", &s));
  if (f) return Prezenta::ESTE;
  return s.fel == Fel::LIPSA ? Prezenta::LIPSA : Prezenta::NEDESCHIS;
}

namespace {

// Whether a register's temporary file holds a whole write: every register
// is rows each ended by a line feed, written at once and flushed before
// its move, so a file cut while it was written ends mid-row (or holds the
// zeros of blocks never written).
bool scriere_intreaga(const std::string& text) {
  return (text.empty() || text.back() == '\n') && text.find('\0') == std::string::npos;
}

// A register that is missing while its temporary file is there: on a FAT
// disk a replacing move is two steps (the old file goes, then the new one
// takes its name), and a cut between leaves only the temporary file. A
// whole one is the register's newest content and takes its place; one cut
// while it was written is a first write that never finished. nullptr with
// `citit` true: no register. nullptr with `citit` false: one is there but
// cannot be had, and nothing may be saved over it.
FILE* din_temporar(const std::string& cale, bool& citit) {
  std::string tmp = cale_temporara(cale);
  Stare s;
  Fisier t(p_fopen(tmp, "rb", &s));
  if (!t) {
    // A folder in its place is no register's content.
    citit = s.fel == Fel::LIPSA || p_este_folder(tmp) == 1;
    return nullptr;
  }
  std::string text;
  char b[65536];
  size_t n;
  while ((n = p_citeste(t.get(), b, sizeof b)) > 0) text.append(b, n);
  if (p_ferror(t.get())) {
    citit = false;
    return nullptr;
  }
  t.reset();
  if (!scriere_intreaga(text)) return nullptr;
  // Another program holds the cabinet: read it where it lies.
  if (DOAR_CITIRE) return p_fopen(tmp, "rb");
  // Until it has its name, the next save would write over the only copy.
  if (!p_muta(tmp, cale)) {
    citit = false;
    return nullptr;
  }
  FILE* f = p_fopen(cale, "rb", &s);
  citit = f != nullptr;
  return f;
}

}  // namespace

Registru deschide_registru(const std::string& cale) {
  Stare s;
  Registru r{Fisier(p_fopen(cale, "rb", &s))};
  r.citit = r.f != nullptr || s.fel == Fel::LIPSA;
  if (r.f || !r.citit) return r;
  r.f.reset(din_temporar(cale, r.citit));
  return r;
}

Stare redenumeste(const std::string& din, const std::string& in) {
  return p_muta(din, in);
}

namespace {
// Flushes a file's content to the disk.
Stare pe_disc(const std::string& cale) {
  Stare s;
  FILE* f = p_fopen(cale, "r+b", &s);
  if (!f) return s;
  s = p_sync(f);
  std::fclose(f);
  return s;
}

// A copy in the making: "~", which listings pass over, the name, ".nou".
std::string nume_neterminat(const std::string& nume) { return "~" + nume + ".nou"; }
}  // namespace

// The copy is made under a temporary name beside the target and then moved
// into place without replacing anything: a copy cut by a crash is never
// left under the target's name, where it would pass for a whole document
// (a brought-out copy, a phone copy, a backed-up file).
Stare copiaza(const std::string& din, const std::string& in) {
  size_t sep = in.rfind(SEP);
  std::string folder = sep == std::string::npos ? std::string() : in.substr(0, sep);
  std::string tmp = nume_neterminat(in.substr(sep + 1));
  // A temporary name too long for the folder: the copy goes straight to
  // its name, as a path that fits must still copy.
  if (sep == std::string::npos || !incape(folder, tmp)) return p_copiaza(din, in);
  tmp = uneste(folder, tmp);
  if (se_deschide(in)) return Stare{Fel::EXISTA, 0};
  p_sterge_fisier(tmp);  // one a crash left
  if (Stare s = p_copiaza(din, tmp); !s) return s;
  // Its content on the disk before its name: after a power cut an empty
  // or partial file would pass for the copy.
  if (Stare s = pe_disc(tmp); !s) {
    p_sterge_fisier(tmp);
    return s;
  }
  if (Stare s = p_muta(tmp, in); !s) {
    p_sterge_fisier(tmp);
    return s;
  }
  return Stare{};
}

std::string cale_temporara(const std::string& tinta) {
  size_t sep = tinta.rfind(SEP);
  size_t inceput = sep == std::string::npos ? 0 : sep + 1;
  size_t punct = tinta.rfind('.');
  if (punct == std::string::npos || punct < inceput) return tinta + ".nou";
  return tinta.substr(0, punct) + ".nou";
}

// A write or flush that fails leaves a partial temporary file; moving it
// over the register would lose the register, so it is not moved.
Stare scrie_sigur(const std::string& tinta, const std::string& continut) {
  // Another program writes this cabinet: its registers are its own.
  if (DOAR_CITIRE) return Stare{Fel::ALTA, 0};
  std::string tmp = cale_temporara(tinta);
  Stare s;
  FILE* f = p_fopen(tmp, "wb", &s);
  if (!f) return s;
  s = p_scrie(f, continut.data(), continut.size());
  if (s) s = p_sync(f);
  if (std::fclose(f) != 0 && s) s = Stare{Fel::ALTA, 0};
  if (!s) {
    // A cut write would pass for the register were the register to go.
    p_sterge_fisier(tmp);
    return s;
  }
  s = p_inlocuieste(tmp, tinta);
  // A write that failed must not be taken for the register later: only
  // where the register is gone (a move that failed half-way) does the
  // temporary file stay, as its newest content.
  if (!s && se_deschide_sau_lipseste(tinta) != Prezenta::LIPSA) p_sterge_fisier(tmp);
  return s;
}

namespace {
constexpr std::string_view BOM = "\xEF\xBB\xBF";
}  // namespace

std::string_view fara_bom(std::string_view linie) {
  // All of them: one left would be the next read's mark.
  while (linie.substr(0, BOM.size()) == BOM) linie.remove_prefix(BOM.size());
  return linie;
}

// fgets reads exactly the bytes described (up to and including a line
// feed, at most `max`), a block at a time instead of a byte at a time; the
// first NUL ends the text either way.
CititorLinii::CititorLinii(FILE* f, size_t max)
    : f_(f), max_(max), buf_(new char[max + 1]) {}

int CititorLinii::citeste(std::string& linie) {
  linie.clear();
  if (max_ == 0 || !p_citeste_linie(f_, buf_.get(), static_cast<int>(max_ + 1))) return 0;
  const char* p = buf_.get();
  size_t n = 0;
  while (p[n] && p[n] != '\r' && p[n] != '\n') n++;
  linie.assign(fara_bom(std::string_view(p, n)));
  return 1;
}
