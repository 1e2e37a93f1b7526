// The text register (see texte.h): the parts' names, loading and saving a
// part, the row operations, and cleaning a text for storage.
#include "cabinet/texte.h"

#include <cstdio>

#include "cabinet/fs.h"
#include "cabinet/sesiune.h"
#include "core/stare.h"
#include "core/text.h"

const char* const FELURI_TEXT[7] = {"strat", "ocr", "mixt", "txt", "gol", "eroare", "parola"};

namespace {

// A row is its key, its kind and the longest text, with two tabs; longer
// lines of a hand-edited part come in pieces, which fail the key test.
constexpr size_t MAX_LINIE_TEXT = 16 + 1 + 8 + 1 + MAX_TEXT;

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int parte(std::string_view amp) { return hex(amp[0]) * 16 + hex(amp[1]); }

std::string nume_parte(int p) {
  char s[8];
  std::snprintf(s, sizeof s, "%02x.txt", p);
  return s;
}

// Appends the rows of part `p` to `out`, first row of a key winning. False
// when the part is there but cannot be read.
bool incarca_parte(int p, std::vector<Text>& out) {
  auto [f, citit] = deschide_registru(uneste(folder_texte(), nume_parte(p)));
  if (!f) return citit;
  size_t inceput = out.size();
  std::string linie;
  CititorLinii linii(f.get(), MAX_LINIE_TEXT);
  while (linii.citeste(linie)) {
    size_t t1 = linie.find('\t');
    if (t1 == std::string::npos) continue;
    size_t t2 = linie.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    std::string_view l(linie);
    std::string_view amp = l.substr(0, t1), fel = l.substr(t1 + 1, t2 - t1 - 1);
    if (!amprenta_buna(amp) || parte(amp) != p || !fel_text_bun(fel)) continue;
    bool dublu = false;
    for (size_t i = inceput; i < out.size() && !dublu; i++) dublu = out[i].amprenta == amp;
    if (dublu) continue;
    // A part written by hand (or before texts were checked) may hold bytes
    // that are not UTF-8, which no answer may carry.
    out.push_back(Text{std::string(amp), std::string(fel), utf8_curat(l.substr(t2 + 1))});
  }
  return !p_ferror(f.get());
}

}  // namespace

bool fel_text_bun(std::string_view fel) {
  for (const char* f : FELURI_TEXT)
    if (fel == f) return true;
  return false;
}

bool amprenta_buna(std::string_view amp) {
  if (amp.size() != 16) return false;
  for (char c : amp)
    if (hex(c) < 0) return false;
  return true;
}

std::string folder_texte() { return uneste(TEHNIC, "texte"); }

std::string fisier_parte_texte(std::string_view amp) {
  return uneste(folder_texte(), nume_parte(amprenta_buna(amp) ? parte(amp) : 0));
}

void texte_goleste(Sesiune& s) {
  s.texte.randuri.clear();
  s.texte.incarcate.reset();
  s.texte.necitite.reset();
  s.texte.schimbate.reset();
}

void texte_citeste_parte(Sesiune& s, std::string_view amp) {
  if (!amprenta_buna(amp)) return;
  int p = parte(amp);
  RegistruTexte& r = s.texte;
  if (r.incarcate[p] || r.necitite[p]) return;
  // A part that cannot be read is not written over: its texts would go.
  if (incarca_parte(p, r.randuri)) r.incarcate[p] = true;
  else r.necitite[p] = true;
}

void texte_fiecare_parte(Sesiune& s,
                         void (*fiecare)(const std::vector<Text>& randuri, void* ctx),
                         void* ctx) {
  texte_goleste(s);
  std::vector<Text> randuri;
  for (int p = 0; p < NPARTI_TEXTE; p++) {
    randuri.clear();
    incarca_parte(p, randuri);
    if (!randuri.empty()) fiecare(randuri, ctx);
  }
}

Text* text_dupa_amprenta(Sesiune& s, std::string_view amp) {
  if (!amprenta_buna(amp)) return nullptr;
  texte_citeste_parte(s, amp);
  for (Text& t : s.texte.randuri)
    if (t.amprenta == amp) return &t;
  return nullptr;
}

void text_pune(Sesiune& s, const std::string& amp, const std::string& fel,
               std::string_view text) {
  if (!amprenta_buna(amp)) return;
  Text* t = text_dupa_amprenta(s, amp);
  if (!t) {
    s.texte.randuri.push_back(Text{amp, "", ""});
    t = &s.texte.randuri.back();
  }
  t->fel = fel;
  t->text = cu_virgula(text_curat(text));
  s.texte.schimbate[parte(amp)] = true;
}

bool text_uita(Sesiune& s, std::string_view amp) {
  Text* t = text_dupa_amprenta(s, amp);
  if (!t) return false;
  s.texte.schimbate[parte(amp)] = true;
  t->amprenta.clear();
  return true;
}

bool texte_scrie(Sesiune& s) {
  RegistruTexte& r = s.texte;
  if (r.schimbate.none()) return true;
  fa_folder(folder_texte());
  int bun = 1;
  for (int p = 0; p < NPARTI_TEXTE; p++) {
    if (!r.schimbate[p]) continue;
    if (!r.incarcate[p]) {
      bun = 0;  // not read, so not written
      continue;
    }
    std::string t;
    for (const Text& x : r.randuri) {
      if (x.amprenta.empty() || parte(x.amprenta) != p) continue;
      t += x.amprenta;
      t += '\t';
      t += x.fel;
      t += '\t';
      t += x.text;
      t += '\n';
    }
    if (scrie_sigur(uneste(folder_texte(), nume_parte(p)), t))
      r.schimbate[p] = false;
    else
      bun = 0;
  }
  return bun;
}

std::string cu_virgula(std::string text) {
  // U+015E/015F/0162/0163 are C5 9E/9F/A2/A3; U+0218..021B are C8 98..9B:
  // the same length, so the text's limit holds.
  for (size_t i = 0; i + 1 < text.size(); i++) {
    if (static_cast<unsigned char>(text[i]) != 0xC5) continue;
    auto b = static_cast<unsigned char>(text[i + 1]);
    unsigned char nou = b == 0x9E ? 0x98 : b == 0x9F ? 0x99 : b == 0xA2 ? 0x9A : b == 0xA3 ? 0x9B : 0;
    if (nou == 0) continue;
    text[i] = static_cast<char>(0xC8);
    text[i + 1] = static_cast<char>(nou);
    i++;
  }
  return text;
}

std::string text_curat(std::string_view intrare) {
  // Only UTF-8 is stored: an answer's JSON must be, and a text's letters
  // are the search's.
  std::string valid = utf8_curat(intrare);
  std::string_view text = valid;
  size_t n = text.size();
  if (n > MAX_TEXT) {
    n = MAX_TEXT;
    // Back off continuation bytes (10xxxxxx) so no letter is split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
  }
  std::string s(text.substr(0, n));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}
