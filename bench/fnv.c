/* The reference for the first desk listing: a tight single-thread FNV-1a
   (64-bit, the cabinet's own start value) over the given files, read in
   64 KiB blocks, printing each file's fingerprint. */
#include <stdint.h>
#include <stdio.h>

int main(int argc, char** argv) {
  static unsigned char buf[64 * 1024];
  for (int i = 1; i < argc; i++) {
    FILE* f = fopen(argv[i], "rb");
    if (!f) return 1;
    uint64_t h = 0x14650FB0739D0383ULL;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
      for (size_t k = 0; k < n; k++) h = (h ^ buf[k]) * 0x100000001B3ULL;
    fclose(f);
    printf("%016llx %s\n", (unsigned long long)h, argv[i]);
  }
  return 0;
}
