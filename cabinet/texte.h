// The text register: the words of each document, as the page read them
// (a PDF's text layer, or OCR of a scan), keyed by the fingerprint of the
// document's content. A key that depends only on content keeps the text
// with its document through filing, moves, folder renames, bringing out
// and the trash, as the fingerprint keys of the record cards do.
//
// The register lives in the folder "texte" of TEHNIC, cut into parts by
// the fingerprint's first two hex digits ("texte/3f.txt"): a part holds
// about 1/256 of the texts, so saving one document's text rewrites a
// small file instead of every text in the cabinet. Each part is a
// technical file like the others: one row per line, fields separated by
// one tab, a bare line feed, written whole through scrie_sigur:
//   fingerprint (16 hex digits) TAB how it was read TAB the text
// The text holds no tab or line break (they are stored as spaces).
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest text kept for one document, in bytes; a longer one is cut at a
// letter's boundary. About 150 pages of dense print: enough to find a
// household paper by its words, while 20,000 documents stay searchable in
// the page's memory.
constexpr size_t MAX_TEXT = 512 * 1024;
// Parts of the register: one per value of the fingerprint's first byte.
constexpr int NPARTI_TEXTE = 256;

struct Text {
  std::string amprenta;  // 16 lowercase hex digits; empty: dead row
  std::string fel;       // one of FELURI_TEXT
  std::string text;
};

// How a text was read: "strat" the PDF's text layer, "ocr" recognised from
// images, "mixt" both (a PDF with some scanned pages), "txt" a plain text
// file, "gol" read and nothing found, "eroare" the document could not be
// read (a damaged PDF, a broken image), "parola" a PDF that opens only with
// its user password. Rows of the last three hold no text; they only keep
// the document from being read again (a locked PDF is read once the user
// gives its password in the page).
extern const char* const FELURI_TEXT[7];
bool fel_text_bun(std::string_view fel);

// 16 lowercase hex digits.
bool amprenta_buna(std::string_view amp);

// The parts of the register one request has loaded: their rows, and which
// parts are loaded, could not be read, or changed since.
struct RegistruTexte {
  std::vector<Text> randuri;
  std::bitset<NPARTI_TEXTE> incarcate;
  std::bitset<NPARTI_TEXTE> necitite;  // there, but could not be read
  std::bitset<NPARTI_TEXTE> schimbate;
};
struct Sesiune;

// Full path of the register's folder and of the part holding `amp`.
std::string folder_texte();
std::string fisier_parte_texte(std::string_view amp);

// Loads the part that holds `amp` (an invalid key loads nothing), adding
// its rows to s.texte unless that part is loaded already. A missing part is
// an empty one. A row whose key is not a fingerprint, whose kind is
// unknown or whose key came earlier in the part is left out.
void texte_citeste_parte(Sesiune& s, std::string_view amp);
// Forgets every loaded row and part.
void texte_goleste(Sesiune& s);
// Calls `fiecare` with the rows of each part in turn (parts 00 to ff),
// loading one part at a time, so all texts are never in memory at once.
// s.texte is emptied.
void texte_fiecare_parte(Sesiune& s,
                         void (*fiecare)(const std::vector<Text>& randuri, void* ctx),
                         void* ctx);

// The live row of `amp` (its part loaded first), or nullptr.
Text* text_dupa_amprenta(Sesiune& s, std::string_view amp);
// Stores the text of `amp`: the row is replaced or added, the text cleaned
// (see text_curat), the part marked changed. An invalid key stores nothing.
void text_pune(Sesiune& s, const std::string& amp, const std::string& fel,
              std::string_view text);
// Kills the row of `amp`; true when there was one.
bool text_uita(Sesiune& s, std::string_view amp);
// Writes every changed part through scrie_sigur (the folder made first).
// True when all were written; a part that failed stays marked changed.
bool texte_scrie(Sesiune& s);

// A text as the register keeps it: every byte below 0x20 (tabs, line
// breaks) becomes a space, and it is cut to MAX_TEXT bytes without
// splitting a UTF-8 letter.
std::string text_curat(std::string_view text);
// OCR writes some ș ț with a cedilla (ş ţ Ş Ţ): the register keeps the
// Romanian comma-below letters.
std::string cu_virgula(std::string text);
