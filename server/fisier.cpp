// /api/fisier: the bytes of one cabinet file, for the page to show.
#include <cctype>
#include <cstring>
#include <string>

#include "cabinet/fs.h"
#include "server/globale.h"
#include "server/handlers.h"
#include "server/http.h"
#include "server/param.h"

namespace {
constexpr size_t CAP_REL = 1024;
constexpr size_t MAX_EXTENSIE = 7;

const char* tip_continut(const std::string& rel) {
  size_t p = rel.rfind('.');
  std::string ext = p == std::string::npos ? "" : taie(rel.substr(p + 1), MAX_EXTENSIE);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct { const char* ext; const char* tip; } TIPURI[] = {
      {"pdf", "application/pdf"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
      {"png", "image/png"},       {"gif", "image/gif"},  {"bmp", "image/bmp"},
      {"webp", "image/webp"},     {"txt", "text/plain; charset=utf-8"},
  };
  for (const auto& t : TIPURI) {
    if (ext == t.ext) return t.tip;
  }
  return "application/octet-stream";
}
}  // namespace

void api_fisier(sock_t s, const char* q) {
  std::string rel = param(q, "cale", CAP_REL);
  if (!cale_relativa_buna(rel)) return nu_exista(s);
  std::string cale = cale_completa(rel);
  if (este_folder(cale)) return nu_exista(s);
  Fisier f(deschide_fisier(cale, "rb"));
  if (!f) return nu_exista(s);
  int64_t marime = -1;
  if (!p_info(cale, &marime, nullptr)) marime = -1;
  trimite_fisier(s, tip_continut(rel), f.get(), marime);
}
