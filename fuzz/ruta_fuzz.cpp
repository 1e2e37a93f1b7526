// The request-to-answer path with no socket: a route picked by the first
// byte, then a query and, after a zero byte, a POST body, on a small
// scratch cabinet made anew for every input. Each request gets one answer
// value: 404 "?", a file, or 200 with one well-formed JSON object whose
// first member is "ok". The technical files stay whole rows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cabinet/fs.h"
#include "fuzz/comun.h"
#include "server/bucla.h"
#include "server/rute.h"

namespace {

// The routes that only touch the cabinet: opening with the shell, the
// folder picker, disks and backups, and the stop are left out.
const char* const GET[] = {
    "/api/masa",           "/api/structura",          "/api/fisa",
    "/api/fisa/salveaza",  "/api/salveaza",           "/api/muta",
    "/api/sterge",         "/api/adu",                "/api/structura/genereaza",
    "/api/structura/redenumeste", "/api/structura/sterge_folder",
    "/api/parametri",      "/api/parametri/salveaza", "/api/fisier",
    "/api/versiune",       "/api/telefon",            "/api/nimic",
    "/api/texte",          "/api/texte/acte",         "/ocr/motor.mjs",
    "/api/sters",          "/api/sters/inapoi",       "/api/sters/goleste",
    "/api/stare",          "/api/conflict",           "/api/conflict/preia",
};
const char* const POST[] = {"/api/importa", "/api/pdfunic", "/api/nimic", "/api/texte/salveaza"};

// A JSON value at `i` (advanced past it); false when it is not one.
bool valoare(std::string_view s, size_t& i, int adancime);

void spatii(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) i++;
}

bool sir(std::string_view s, size_t& i) {
  if (i >= s.size() || s[i] != '"') return false;
  for (i++; i < s.size(); i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      i++;
      return true;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      if (++i >= s.size()) return false;
      if (s[i] == 'u') {
        if (i + 4 >= s.size()) return false;
        for (int k = 1; k <= 4; k++)
          if (!std::isxdigit(static_cast<unsigned char>(s[i + k]))) return false;
        i += 4;
      } else if (std::string_view("\"\\/bfnrt").find(s[i]) == std::string_view::npos) {
        return false;
      }
    }
  }
  return false;
}

bool valoare(std::string_view s, size_t& i, int adancime) {
  if (adancime > 64) return false;
  spatii(s, i);
  if (i >= s.size()) return false;
  char c = s[i];
  if (c == '"') return sir(s, i);
  if (c == '{' || c == '[') {
    char sf = c == '{' ? '}' : ']';
    i++;
    spatii(s, i);
    if (i < s.size() && s[i] == sf) return ++i, true;
    for (;;) {
      if (c == '{') {
        spatii(s, i);
        if (!sir(s, i)) return false;
        spatii(s, i);
        if (i >= s.size() || s[i++] != ':') return false;
      }
      if (!valoare(s, i, adancime + 1)) return false;
      spatii(s, i);
      if (i >= s.size()) return false;
      if (s[i] == sf) return ++i, true;
      if (s[i++] != ',') return false;
    }
  }
  for (std::string_view w : {"true", "false", "null"})
    if (s.substr(i, w.size()) == w) return i += w.size(), true;
  size_t j = i;
  if (j < s.size() && s[j] == '-') j++;
  size_t cifre = j;
  while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' ||
                          s[j] == 'e' || s[j] == 'E' || s[j] == '+' || s[j] == '-'))
    j++;
  if (j == cifre) return false;
  i = j;
  return true;
}

void fa_cabinet() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string& f : {ACTE, MASA, STERS, TEHNIC}) fs::remove_all(f, ec);
  fs::remove_all(uneste(ROOT, "Pentru telefon"), ec);
  for (const std::string& f : {ACTE, MASA, STERS, TEHNIC, ADUSE}) fs::create_directories(f, ec);
  fs::create_directories(uneste(ACTE, "01 Casa") + SEP + "2023", ec);
  fs::create_directories(uneste(ACTE, "02 Mașina"), ec);
  fuzz::scrie(uneste(ACTE, "01 Casa") + SEP + "01 - contract.pdf", "%PDF-1.4 c");
  fuzz::scrie(uneste(ACTE, "01 Casa") + SEP + "2023" + SEP + "01 - factura.pdf", "%PDF-1.4 f");
  fuzz::scrie(uneste(ACTE, "02 Mașina") + SEP + "scan nou.pdf", "%PDF-1.4 n");
  fuzz::scrie(uneste(MASA, "Scan.pdf"), "%PDF-1.4 s");
  fuzz::scrie(uneste(ADUSE, "contract.pdf"), "%PDF-1.4 c");
  fuzz::scrie(fuzz::tehnic("aduse.txt"), "contract.pdf\tACTE/01 Casa/01 - contract.pdf\n");
  std::string fise = "C:01.01\tContract casa";
  for (int i = 1; i < 19; i++) fise += "\t";
  fuzz::scrie(fuzz::tehnic("date.txt"), fise + "\n");
  // A sync tool's copy of the cards, for the conflict routes to read.
  fuzz::scrie(fuzz::tehnic("date (1).txt"), fise + "x\nC:01.02\tFactura" + std::string(18, '\t') + "\n");
}

// Every row of a technical file has exactly `taburi` tabs.
bool randuri_intregi(const char* fisier, size_t taburi) {
  std::string s = fuzz::citeste(fuzz::tehnic(fisier));
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find('\n', i);
    if (j == std::string::npos) return false;
    size_t n = 0;
    for (size_t k = i; k < j; k++) n += s[k] == '\t';
    if (n != taburi) return false;
    i = j + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::cabinet_temporar();
  fa_cabinet();
  std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t z = in.find('\0');
  std::string query = in.substr(0, z);
  Cerere c;
  c.q = query.c_str();
  Raspuns r;
  const size_t ng = sizeof GET / sizeof *GET;
  const size_t np = sizeof POST / sizeof *POST;
  size_t k = data[0] % (ng + np);
  if (k < ng) {
    r = ruteaza_get(GET[k], c);
  } else {
    std::string corp = z == std::string::npos ? "" : in.substr(z + 1);
    c.corp = uneste(TEHNIC, FISIER_CORP);
    fuzz::scrie(c.corp, corp);
    c.lung = corp.size();
    c.corp_intreg = true;
    c.inceput = corp.substr(0, MAX_INCEPUT);
    r = ruteaza_post(POST[k - ng], c);
  }

  VERIFICA(r.status == 200 || r.status == 404);
  if (r.fisier) {
    VERIFICA(r.status == 200 && std::string_view(r.tip) != TIP_JSON);
  } else {
    std::string corp = corp_intreg(r);
    if (r.status == 404) {
      VERIFICA(corp == "?");
    } else {
      VERIFICA(std::string_view(r.tip) == TIP_JSON);
      // A refusal, or one of the fixed answers that carry another member.
      VERIFICA(corp.rfind("{\"ok\":true", 0) == 0 ||
               corp.rfind("{\"ok\":false,\"motiv\":\"", 0) == 0 ||
               corp == "{\"ok\":false,\"plin\":true}" ||
               corp.rfind("{\"ok\":false,\"facute\":", 0) == 0);
      // Every refusal with a reason says which one it is.
      VERIFICA(corp.rfind("{\"ok\":false,", 0) != 0 ||
               corp.find("\"motiv\":") == std::string::npos ||
               corp.find("\",\"eroare\":\"") != std::string::npos);
      size_t i = 0;
      VERIFICA(valoare(corp, i, 0) && i == corp.size());
    }
  }
  VERIFICA(randuri_intregi("date.txt", 19));
  VERIFICA(randuri_intregi("aduse.txt", 1));
  return 0;
}
