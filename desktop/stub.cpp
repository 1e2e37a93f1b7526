// Placeholder until the window code lands.
#include "server/handlers.h"

void deschide_masa(int, int) {}
