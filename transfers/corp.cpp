// Writing a request body to a file; the PDF signature test.
#include "transfers/corp.h"

#include "core/api.h"

#include <cstdio>
#include <cstring>

#include "cabinet/fs.h"

namespace {
constexpr size_t MIN_PDF = 8;
constexpr const char* SEMNATURA_PDF = "%PDF-";
}  // namespace

Scriere scrie_corp(const std::string& cale, const char* corp, size_t lung) {
  FILE* f = deschide_fisier(cale, "wb");
  if (!f) return Scriere::NU_SE_CREEAZA;
  bool bun = lung == 0 || std::fwrite(corp, 1, lung, f) == lung;
  if (std::fclose(f) != 0) bun = false;
  if (!bun) {
    p_sterge_fisier(cale);
    return Scriere::INCOMPLETA;
  }
  return Scriere::BUNA;
}

bool este_pdf(const char* corp, size_t lung) {
  return corp && lung >= MIN_PDF &&
         std::memcmp(corp, SEMNATURA_PDF, std::strlen(SEMNATURA_PDF)) == 0;
}

int scrie_corp_sau_refuza(Raspuns& refuz, const std::string& cale, const char* corp,
                          size_t lung, const char* nu_se_creeaza,
                          const char* incompleta) {
  switch (scrie_corp(cale, corp, lung)) {
    case Scriere::BUNA:
      return 1;
    case Scriere::NU_SE_CREEAZA:
      refuz = refuza(nu_se_creeaza);
      return 0;
    case Scriere::INCOMPLETA:
      refuz = refuza(incompleta);
      return 0;
  }
  return 0;
}
