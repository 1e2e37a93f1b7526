// The re-keying journal: a record card follows its document across a crash
// or a card save that fails.
//
// A handler that moves a document and then re-keys its card saves the cards
// only after the move, so a crash in between, or a save that fails, would
// leave the card under the old key. Before each such move the handler notes
// the planned re-key in "jurnal.txt" of the technical folder (flushed to
// disk); once the cards are saved it closes the journal. A journal whose
// save failed stays, and the next request (or the next start) replays it:
// a re-key whose document lies at its new place and whose card still has
// the old key is applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/stare.h"

// The journal's entries live in the request's session (s.jurnal), and
// those a failed save leaves outlive it in core/stare's LASAT.
struct Sesiune;


// Notes "card `veche` becomes `noua` once the document is at `rel`" (a
// relative path under ROOT; a file, or a folder for a folder's cards). An
// empty `veche` means: drop the card under `noua`; an empty `noua`: no card
// changes. `copie` names a brought-out copy that goes, with its register
// row, once the original is back. Writes the journal.
//
// Each note returns false, and notes nothing, when the journal cannot be
// written: the handler must not take the step then (Motiv::JURNAL_NESCRIS), since a
// crash would leave it with nothing on disk to finish it.
bool jurnal_noteaza(Sesiune& s, const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie = "");
// Several re-keys that follow one move (a folder's cards), in one write;
// those marked in `copii` are copies (jurnal_noteaza_copie).
bool jurnal_noteaza(Sesiune& s, const std::vector<std::pair<std::string, std::string>>& chei,
                    const std::string& rel, const std::vector<bool>& copii = {});
// Notes "once the document is at `rel`, it takes a copy of the card `veche`
// under `noua`, a card there before dropped": a content's card that a twin
// elsewhere keeps (fisa_urmeaza). Replayed after the save, it copies the
// same values again; a move would take the card from the twin.
bool jurnal_noteaza_copie(Sesiune& s, const std::string& veche, const std::string& noua,
                          const std::string& rel);
// The entry at `i`, a re-key noted by the request being served, is a copy
// after all (a twin of its document turned up later in the same step);
// written so at the journal's next write.
void jurnal_fa_copie(Sesiune& s, size_t i);
// Notes "once nothing is at `rel` any more, the card under `cheie` goes, and
// so do the brought-out copy `copie` and its register row" (either may be
// empty): a document deleted for good, a copy dropped (`rel` the copy) or
// dropped with its original (`rel` the original), a folder removed.
// A place that is there but cannot be opened is not taken for gone.
bool jurnal_noteaza_disparitie(Sesiune& s, const std::string& cheie, const std::string& rel,
                               const std::string& copie = "");
// Notes "the document at `rel` is set aside at `deoparte` (a technical
// name) to be deleted for good, and the cards under `chei` go with it". The
// replay deletes what lies set aside and drops the cards, unless the
// document is still at `rel` (it never moved aside). One entry per key, one
// when there is none. Not noted, the document must not move aside: a crash
// would leave it in the technical folder with nothing to say whose it is.
bool jurnal_noteaza_stergere(Sesiune& s, const std::vector<std::string>& chei,
                             const std::string& deoparte, const std::string& rel);
// Several such deletions (emptying the trash), in one write.
struct StergereNotata {
  std::vector<std::string> chei;
  std::string deoparte, rel;
};
bool jurnal_noteaza_stergeri(Sesiune& s, const std::vector<StergereNotata>& v);
// Notes "once the folder lies at `nou`, the brought-out originals at or
// below `vechi` lie at or below `nou`" (relative paths): a folder renamed.
bool jurnal_noteaza_aduse(Sesiune& s, const std::string& vechi, const std::string& nou);
// The last `cate` noted entries did not happen: forgets them.
void jurnal_renunta(Sesiune& s, size_t cate = 1);
// The request is done: with `salvat` (its cards were saved, or had nothing
// to save) its entries go; without, they are kept for the replay.
void jurnal_inchide(Sesiune& s, bool salvat = true);
// The same for the entries noted from the `inainte`-th on (a step inside a
// request, such as a listing that numbers what it finds): saved, only
// they go, and what the request noted before them waits for its own close;
// not saved, every entry is kept for the replay, as jurnal_inchide keeps
// them.
void jurnal_inchide_de_la(Sesiune& s, size_t inainte, bool salvat);
// One entry's line as the journal holds it, without its newline: its four
// columns between tabs, then a tab and its kind's name unless it is a
// re-key (PasMutare).
std::string linie_jurnal(const NotaJurnal& nota);
// The entry a line (without its newline) holds; nothing for a line of
// fewer than four fields or of a kind not understood (a later version's),
// which is not applied. What it reads, linie_jurnal writes back byte for
// byte.
std::optional<NotaJurnal> nota_din_linie(std::string_view linie);

// Before a request: replays what an earlier request could not save.
void jurnal_completeaza(Sesiune& s);
// Start-up: replays what a crash or a failed save left, then removes the
// journal (kept, for the next request, when the save fails again).
void jurnal_reia(Sesiune& s);
