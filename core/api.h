// What a request handler gets and what it returns. Handlers never see a
// socket: they read a parsed request and return one answer, which the
// connection loop sends, so every request gets exactly one answer by
// construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

struct Raspuns {
  int status = 200;
  const char* tip = TIP_JSON;
  // The body: these pieces in order, under one head. A long tree is built
  // in pieces so that it is never copied into one growing string.
  std::vector<std::string> bucati;
  // When set, the body is this file's bytes instead (streamed in blocks),
  // `marime` its size when it was opened (negative: unknown).
  Fisier fisier;
  int64_t marime = -1;
  // A file the shell has just opened: after the answer, its window is
  // looked for and brought to the front ("" for none).
  std::string in_fata;
};

// 200 with a JSON text.
Raspuns json(std::string text);
// 200 JSON made of pieces, the same answer as their joined text.
Raspuns json_bucati(std::vector<std::string> bucati);
// {"ok":false,"motiv":...}
Raspuns refuza(const char* motiv);
// The reasons for what the disk did not cause: the network under the
// cabinet failed, or a cloud provider did not give a document (one, or
// several of a batch such as a backup), or another program held a file.
constexpr const char* MOTIV_RETEA = "fisetul nu mai e accesibil";
constexpr const char* MOTIV_NOR = "actul e doar in cloud si nu s-a putut descarca";
constexpr const char* MOTIV_NOR_UNELE = "unele acte sunt doar in cloud si nu s-au putut descarca";
// A file another program held (a sharing violation, a lock) past every
// retry: the user can end that, and then the same request works.
constexpr const char* MOTIV_OCUPAT = "actul e deschis în alt program; închide-l și încearcă din nou";
// The 404 "?" answer.
Raspuns nu_exista();
// Any status with a fixed body.
Raspuns text(int status, const char* tip, std::string corp);
// 200 with a file's bytes.
Raspuns fisier(const char* tip, Fisier f, int64_t marime);
