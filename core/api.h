// What a request handler gets and what it returns. Handlers never see a
// socket: they read a parsed request and return one answer, which the
// connection loop sends, so every request gets exactly one answer by
// construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/motive.h"
#include "core/text.h"
#include "platform/platform.h"

// A parsed request as a handler sees it.
struct Cerere {
  const char* q = nullptr;  // the query after "?", nullptr when none
  // POST: the body was received straight into the file `corp` (a full
  // path in TEHNIC; "" when that file could not be made), so an upload
  // never sits whole in memory and a handler moves it into place instead
  // of writing it again. The server deletes what is left of it after the
  // answer.
  std::string corp;
  size_t lung = 0;          // the body's length
  bool corp_intreg = false; // every byte of the body reached `corp`
  std::string inceput;      // the body's first bytes (up to MAX_INCEPUT)
};
// Bytes of a body kept in memory for signature checks.
constexpr size_t MAX_INCEPUT = 16;

constexpr const char* TIP_JSON = "application/json; charset=utf-8";

// Takes the next piece of a body as it is made, and may take its text (the
// maker clears what is left and writes on). False once the answer cannot
// reach the peer any more: the maker then stops.
using Varsa = std::function<bool(std::string& bucata)>;
// Makes a body piece by piece into `varsa`; the same pieces each time it
// runs on the same cabinet.
using Flux = std::function<void(const Varsa& varsa)>;

struct Raspuns {
  int status = 200;
  const char* tip = TIP_JSON;
  // Head lines beyond the usual ones, each ending with CR LF ("" for
  // none): the page's framing rules, a redirect's target and cookie.
  std::string antete;
  // The body: these pieces in order, under one head.
  std::vector<std::string> bucati;
  // What `flux` works on (the request's session), kept until the answer is
  // sent; declared first, so that it outlives the maker.
  std::shared_ptr<void> tinut;
  // When set, the body is made while it is sent, after `bucati`: a long
  // tree or the texts never sit whole in memory. Whatever can refuse is
  // decided before the handler returns: once the maker runs, the answer is
  // a 200 whose only failure is a connection cut short.
  Flux flux;
  // When set, the body is this file's bytes instead (streamed in blocks),
  // `marime` its size when it was opened (negative: unknown); `bucati`
  // then holds the first block, read already (see fisier()).
  Fisier fisier;
  int64_t marime = -1;
  // A file the shell has just opened: after the answer, its window is
  // looked for and brought to the front ("" for none).
  std::string in_fata;
};

// 200 with a JSON text.
Raspuns json(std::string text);
// 200 JSON made by `flux` as it is sent.
Raspuns json_flux(Flux flux);
// The whole body in memory: the pieces, then what the maker makes.
std::string corp_intreg(const Raspuns& r);
// {"ok":false,"motiv":...,"eroare":...}: the row's text (its "%s" filled
// with `parte`) and its identifier. A refusal given while the network
// under the cabinet or a cloud provider failed says Motiv::RETEA or
// Motiv::NOR instead (server/rute), whichever row the handler chose.
Raspuns refuza(Motiv m, std::string_view parte = {});
// What a helper that may refuse gives back: nothing when the handler may
// go on, else the refusal's row (and the text for its "%s"), which the
// handler returns as raspuns(). [[nodiscard]], so that no refusal is
// dropped on the way.
class [[nodiscard]] Refuz {
 public:
  Refuz() = default;  // no refusal: go on
  Refuz(Motiv m, std::string parte = {}) : este_(true), m_(m), parte_(std::move(parte)) {}
  explicit operator bool() const { return este_; }
  Raspuns raspuns() const { return refuza(m_, parte_); }

 private:
  bool este_ = false;
  Motiv m_{};
  std::string parte_;
};

// The 404 "?" answer.
Raspuns nu_exista();
// Any status with a fixed body.
Raspuns text(int status, const char* tip, std::string corp);
// 200 with a file's bytes. The first block (up to BLOC_FISIER bytes) is
// read here, in the handler's time, so that a read that fails before
// anything is sent answers as a failed open does: nu_exista(), which the
// route tables turn into a 503 with its reason when the network or the
// cloud failed. Later blocks are read while sending (server/http).
Raspuns fisier(const char* tip, Fisier f, int64_t marime);
// A served file's block: the most one read and one send carry.
constexpr size_t BLOC_FISIER = 1 << 20;
// What the first read of a file of `marime` bytes asks for: a block, or
// one byte more than a smaller known size, so that a file that grew since
// it was measured is seen to have (its answer is then read whole).
constexpr size_t primul_bloc(int64_t marime) {
  return marime >= 0 && static_cast<uint64_t>(marime) < BLOC_FISIER
             ? static_cast<size_t>(marime) + 1
             : BLOC_FISIER;
}
