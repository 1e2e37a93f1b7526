// Building answers; sending them is the connection loop's work.
#include "core/json.h"
#include "core/api.h"

Raspuns text(int status, const char* tip, std::string corp) {
  Raspuns r;
  r.status = status;
  r.tip = tip;
  r.bucati.push_back(std::move(corp));
  return r;
}

Raspuns json(std::string t) { return text(200, TIP_JSON, std::move(t)); }

// Status 200 and the JSON type come from the defaults of Raspuns.
Raspuns json_flux(Flux flux) {
  Raspuns r;
  r.flux = std::move(flux);
  return r;
}

std::string corp_intreg(const Raspuns& r) {
  std::string t;
  for (const std::string& b : r.bucati) t += b;
  if (r.flux) r.flux([&t](std::string& b) {
      t += b;
      return true;
    });
  return t;
}

// A refusal still travels with status 200; the caller tells it by "ok" being false.
Raspuns refuza(Motiv m, std::string_view parte) {
  Buf b;
  JsonScriitor j(b);
  j.obiect().cheie("ok").valoare(false);
  b_motiv(j, m, parte);
  j.gata();
  return json(std::move(b));
}

Raspuns nu_exista() { return text(404, "text/plain", "?"); }

Raspuns fisier(const char* tip, Fisier f, int64_t marime) {
  // A size of 10 asks for 11 bytes; a negative size asks for a full block.
  size_t cerut = primul_bloc(marime);
  std::string bloc(cerut, '\0');
  size_t n = p_citeste(f.get(), bloc.data(), cerut);
  if (p_ferror(f.get())) return nu_exista();
  // A short read is no error: the zero filling past the `n` bytes received is cut off, down to an
  // empty block for an empty file.
  bloc.resize(n);
  Raspuns r;
  r.tip = tip;
  r.bucati.push_back(std::move(bloc));
  r.fisier = std::move(f);
  r.marime = marime;
  return r;
}
