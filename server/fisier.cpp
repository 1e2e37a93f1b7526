// /api/fisier: the bytes of one cabinet file, for the page to show.
#include <cctype>
#include <cstring>
#include <string>

#include "cabinet/fs.h"
#include "core/api.h"
#include "core/param.h"
#include "core/stare.h"
#include "server/rute.h"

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

// The document's own name for the viewer and for a download (RFC 6266):
// an ASCII fallback with every other byte, quote and backslash as "_",
// and the exact name percent-encoded as UTF-8 (RFC 5987).
std::string dispozitie(const std::string& rel) {
  size_t p = rel.rfind('/');
  std::string nume = p == std::string::npos ? rel : rel.substr(p + 1);
  std::string simplu, exact;
  static const char* const HEX = "0123456789ABCDEF";
  for (char ch : nume) {
    auto u = static_cast<unsigned char>(ch);
    simplu += u < 0x20 || u > 0x7e || ch == '"' || ch == '\\' ? '_' : ch;
    bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (alnum || (u != 0 && std::strchr("!#$&+-.^_`|~", ch) != nullptr)) {
      exact += ch;
    } else {
      exact += '%';
      exact += HEX[u >> 4];
      exact += HEX[u & 15];
    }
  }
  return "Content-Disposition: inline; filename=\"" + simplu + "\"; filename*=UTF-8''" + exact + "\r\n";
}
}  // namespace

Raspuns api_fisier(Sesiune&, const Cerere& c) {
  std::string rel = param(c.q, "cale", CAP_REL);
  if (!cale_relativa_buna(rel)) return nu_exista();
  std::string cale = cale_completa(rel);
  if (este_folder(cale)) return nu_exista();
  Fisier f(deschide_fisier(cale, "rb"));
  if (!f) return nu_exista();
  int64_t marime = -1;
  if (!p_info(cale, &marime, nullptr)) marime = -1;
  Raspuns r = fisier(tip_continut(rel), std::move(f), marime);
  r.antete += dispozitie(rel);
  return r;
}
