#include "server/pornire.h"

int citeste_port(const std::string& text, int* port) {
  if (text.empty() || text.size() > 5) return 0;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return 0;
  *port = v;
  return 1;
}
