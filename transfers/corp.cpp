// Putting a received request body in its place; the PDF signature test.
#include "transfers/corp.h"

#include <cstdio>
#include <cstring>

#include "cabinet/fs.h"

namespace {
constexpr size_t MIN_PDF = 8;
constexpr const char* SEMNATURA_PDF = "%PDF-";
constexpr size_t BLOC_COPIE = 1 << 20;

// Copies the body file to `cale` on another volume, where a move cannot
// go: first under a temporary name beside it, flushed, then moved into
// place without replacing anything. So a crash or a full disk leaves no
// partial file under the name, and a file that took the name meanwhile is
// never written over. The temporary name begins with "~", which listings
// pass over.
Scriere copiaza_corp(const Cerere& c, const std::string& cale) {
  size_t sep = cale.rfind(SEP);
  std::string tmp = cale.substr(0, sep + 1) + "~" + cale.substr(sep + 1) + ".nou";
  Fisier din(p_fopen(c.corp, "rb"));
  FILE* f = deschide_fisier(tmp, "wb");
  if (!f) return Scriere::NU_SE_CREEAZA;
  bool bun = static_cast<bool>(din);
  std::vector<char> bloc(BLOC_COPIE);
  size_t total = 0;
  while (bun) {
    size_t n = p_citeste(din.get(), bloc.data(), bloc.size());
    if (n == 0) break;
    if (!p_scrie(f, bloc.data(), n)) bun = false;
    total += n;
  }
  if (total != c.lung) bun = false;
  if (bun && !p_sync(f)) bun = false;
  if (std::fclose(f) != 0) bun = false;
  if (!bun) {
    p_sterge_fisier(tmp);
    return Scriere::INCOMPLETA;
  }
  if (!p_muta(tmp, cale)) {
    p_sterge_fisier(tmp);
    return Scriere::NU_SE_CREEAZA;
  }
  return Scriere::BUNA;
}
}  // namespace

Scriere pune_corp(const Cerere& c, const std::string& cale) {
  if (c.corp.empty()) return Scriere::NU_SE_CREEAZA;
  if (!c.corp_intreg) return Scriere::INCOMPLETA;
  // The body file is whole and on the cabinet's disk: one move, never
  // replacing anything, puts it in place.
  if (p_muta(c.corp, cale)) return Scriere::BUNA;
  return copiaza_corp(c, cale);
}

bool este_pdf(const Cerere& c) {
  return c.lung >= MIN_PDF &&
         c.inceput.compare(0, std::strlen(SEMNATURA_PDF), SEMNATURA_PDF) == 0;
}

Refuz scrie_corp_sau_refuza(const std::string& cale, const Cerere& c, Motiv nu_se_creeaza,
                            Motiv incompleta) {
  switch (pune_corp(c, cale)) {
    case Scriere::BUNA:
      // The bytes came from outside, through the page: the file is marked
      // as a download is, so that Windows and Office open it with care.
      p_marcheaza_din_internet(cale);
      return {};
    case Scriere::NU_SE_CREEAZA:
      return nu_se_creeaza;
    case Scriere::INCOMPLETA:
      break;
  }
  return incompleta;
}
