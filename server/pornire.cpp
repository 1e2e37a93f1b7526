#include "server/pornire.h"

bool citeste_port(const std::string& text, int* port) {
  // Leading zeros do not change the number ("08795" is 8795).
  size_t zerouri = 0;
  while (zerouri + 1 < text.size() && text[zerouri] == '0') zerouri++;
  std::string cifre = text.substr(zerouri);
  if (cifre.empty() || cifre.size() > 5) return false;
  int v = 0;
  for (char c : cifre) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return false;
  *port = v;
  return true;
}
