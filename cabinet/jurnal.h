// The re-keying journal: a record card follows its document across a crash.
//
// A handler that moves a document and then re-keys its card saves the cards
// only after the move, so a crash in between would leave the card under the
// old key. Before each such move the handler notes the planned re-key in
// "jurnal.txt" of the technical folder (flushed to disk); once the cards are
// saved it closes the journal. Start-up replays a journal that a crash left:
// a re-key whose document lies at its new place and whose card still has
// the old key is applied.
#pragma once

#include <string>

// Notes "card `veche` becomes `noua` once the document is at `rel`" (a
// relative path under ROOT). An empty `veche` means: drop the card under
// `noua`; an empty `noua`: no card changes. `copie` names a brought-out
// copy that goes, with its register row, once the original is back.
// Writes the journal.
void jurnal_noteaza(const std::string& veche, const std::string& noua,
                    const std::string& rel, const std::string& copie = "");
// The last noted move did not happen: forgets its entry.
void jurnal_renunta();
// The cards are saved: removes the journal.
void jurnal_inchide();
// Start-up: applies what a crash left unsaved, then removes the journal.
void jurnal_reia();
