// The cabinet lock: one program writes a cabinet at a time, whichever
// account or computer it runs on; the others only read it.
//
// The lock is "tehnic/blocare.txt": an OS lock on it that ends with the
// process, and one line that says who holds it (computer, user, process,
// its start, when it took the cabinet, when it last said it is alive),
// rewritten every minute. The OS lock rules on one computer and on a file
// server; the line rules where no lock crosses between computers (a
// synced folder), through its refresh time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/stare.h"

constexpr const char* FISIER_BLOCARE = "blocare.txt";
// The holder rewrites its line this often.
constexpr int REIMPROSPATARE_SECUNDE = 60;
// A line from another computer not refreshed for this long belongs to a
// program that crashed or a computer that sleeps: it is taken over.
constexpr int64_t BLOCARE_VECHE_SECUNDE = 5 * 60;
// Start times read from the system differ by rounding.
constexpr int64_t TOLERANTA_PORNIRE_SECUNDE = 2;
// The lock file is read whole up to this size.
constexpr size_t MAX_TEXT_BLOCARE = 4096;

// "calculator\tutilizator\tpid\tpornit\tdeschis\treimprospatat\n", and
// back; 0 when the text holds no such line (an empty file: nobody).
std::string blocare_text(const Detinator& d);
bool blocare_din_text(std::string_view text, Detinator& d);

enum class Decizie {
  TIN,     // nobody holds the cabinet: this program takes it
  PREIAU,  // a holder that is gone left its line: taken over
  CITESC,  // another program holds it: this one only reads
};
// What a starting program does, from what it found: `ocupat` the OS lock
// is held by another process; `vechi` the line in the file (nullptr when
// none); `calculator` this computer's name; `acum` the time; `pornit_vechi`
// the start time of the line's process when it is on this computer (-1:
// no such process runs).
Decizie blocare_decide(bool ocupat, const Detinator* vechi, const std::string& calculator,
                       int64_t acum, int64_t pornit_vechi);

// At start-up, before anything under ROOT is changed: takes the lock, or
// sets DOAR_CITIRE and DETINATOR and puts the read-only guard over every
// file call under ROOT. When held, a thread refreshes the line every
// minute; should another computer's program have taken the cabinet over
// meanwhile (this one slept), the lock counts as lost.
void blocare_ia();
// A reader tries again: when the holder has gone (closed, crashed, or its
// line grew old), this program takes the cabinet and writes from now on
// (1; the caller then does the start-up work it left out); else (0) it
// reads the holder's line again.
bool blocare_reia();
// Between requests: a lost lock turns this program into a reader.
void blocare_verifica();
// At a clean stop: the line is emptied and the lock let go.
void blocare_elibereaza();
