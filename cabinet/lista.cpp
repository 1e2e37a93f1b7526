// Folder listing (the entries a user files, in the system's order) and the
// numbered listing of archive folders, which gives unnumbered entries the
// next free positions on disk before returning the folder sorted.
#include "cabinet/lista.h"

#include <cstdio>

#include "cabinet/fs.h"
#include "core/stare.h"

namespace {

// A name holds at most 255 UTF-16 units on NTFS (up to 765 bytes of
// UTF-8, as long Romanian names with diacritics take) and 255 bytes on
// Linux file systems, which is fewer units still; the limit is counted in
// units, so that a cabinet lists alike on both systems.
constexpr size_t MAX_NUME_LISTAT = 255;

// The enumeration pattern "<folder><SEP>*" holds at most this many bytes.
constexpr size_t MAX_MODEL = 1023;

}  // namespace

size_t unitati_utf16(const std::string& s) {
  size_t n = 0;
  for (char c : s) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b & 0xC0) == 0x80) continue;
    n += b >= 0xF0 ? 2 : 1;
  }
  return n;
}

// Fills `out` with at most `cap` entries of `folder` in the system's order,
// leaving out hidden and system entries, "."/"~" names, desktop.ini and
// Thumbs.db. A name longer than 255 UTF-16 units, or one the system could
// not convert (IntrareOS::necitibil), is listed empty: unreadable, but
// there (a folder holding it is not empty, a copy of the folder counts it
// as not copied). Reads only.
namespace {
size_t listeaza(const std::string& folder, std::vector<Intrare>& out, size_t cap, bool* citit,
                bool doar_nume) {
  out.clear();
  if (citit) *citit = false;
  // A pattern that does not fit would enumerate some other folder.
  if (folder.size() + 2 > MAX_MODEL) return 0;
  Stare ok = p_listeaza(folder, [&](const IntrareOS& o) {
    if (o.ascuns || o.sistem) return true;
    if (out.size() >= cap) return false;
    std::string nume = unitati_utf16(o.nume) > MAX_NUME_LISTAT ? std::string() : o.nume;
    if (nume_ascuns(nume)) return true;
    Intrare e;
    e.nume = std::move(nume);
    e.e_folder = o.folder ? 1 : 0;
    e.nor = o.nor;
    e.marime = o.marime;
    e.modificat = o.modificat;
    e.fara_info = o.fara_info;
    out.push_back(std::move(e));
    return true;
  }, doar_nume);
  if (citit) *citit = static_cast<bool>(ok);
  return out.size();
}
}  // namespace

size_t lista_intrari(const std::string& folder, std::vector<Intrare>& out,
                     size_t cap, bool* citit, Info info) {
  return listeaza(folder, out, cap, citit, info == Info::LA_CERERE);
}

void intrare_info(const std::string& cale, Intrare& e) {
  if (!e.fara_info) return;
  e.fara_info = false;
  if (!p_info(cale, &e.marime, &e.modificat)) e.marime = e.modificat = 0;
}

size_t lista_nume(const std::string& folder, std::vector<Intrare>& out, size_t cap) {
  return listeaza(folder, out, cap, nullptr, true);
}

size_t numara_doar_in_nor(const std::string& folder) {
  std::vector<Intrare> lista;
  lista_intrari(folder, lista, CAP_LISTA_COPIE);
  size_t n = 0;
  for (const Intrare& e : lista) {
    if (e.nume.empty()) continue;  // joined, it would name this folder
    if (e.e_folder) n += numara_doar_in_nor(uneste(folder, e.nume));
    else if (e.nor) n++;
  }
  return n;
}

// Lists `folder` (500 entries), renames each unnumbered entry in sorted
// order to the next position while the highest is at most 98, and returns
// the sorted listing after the renames (listed again only when one worked).
// Changes names on disk.
size_t citeste_numerotat(const std::string& folder, std::vector<Intrare>& out,
                         bool* citit, bool* neredenumit, Info info) {
  return citeste_numerotat(folder, out, citit, neredenumit,
                           [](const std::string& din, const std::string& in, bool) {
                             return static_cast<bool>(redenumeste(din, in));
                           }, info);
}

size_t citeste_numerotat(const std::string& folder, std::vector<Intrare>& out, bool* citit,
                         bool* neredenumit,
                         const std::function<bool(const std::string& din, const std::string& in,
                                                  bool folder)>& redenumeste_intrare,
                         Info info) {
  if (neredenumit) *neredenumit = false;
  size_t n = lista_intrari(folder, out, CAP_LISTA, citit, info);
  if (n == 0) return 0;
  sorteaza(out);
  // A program that only reads leaves the numbering to the one that writes.
  if (DOAR_CITIRE) return n;
  int maxim = numar_maxim(out);
  bool redenumit = false;
  for (const Intrare& e : out) {
    if (maxim > MAX_POZITIE_LIBERA) break;
    // An empty name (it did not fit) would address the folder itself.
    if (e.nume.empty() || numar_intrare(e) >= 0) continue;
    char nou[300];
    std::snprintf(nou, sizeof nou, e.e_folder ? "%02d " : "%02d - ", maxim + 1);
    // A name whose path would pass the limit stays as it is, like one whose
    // rename fails.
    if (!incape(folder, nou + e.nume)) continue;
    if (redenumeste_intrare(uneste(folder, e.nume), uneste(folder, nou + e.nume), e.e_folder)) {
      maxim++;
      redenumit = true;
    } else if (neredenumit) {
      *neredenumit = true;
    }
  }
  if (!redenumit) return n;
  n = lista_intrari(folder, out, CAP_LISTA, citit, info);
  sorteaza(out);
  return n;
}
