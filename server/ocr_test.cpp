// The engine folder's route: only files inside that folder, with the types
// a browser needs to run them.
#include <gtest/gtest.h>

#include <string>

#include "server/rute.h"
#include "tests/support/test_cabinet.h"

namespace {

using test_cabinet::Cabinet;

class RutaOcr : public Cabinet {
 protected:
  void SetUp() override {
    Cabinet::SetUp();
    vechi_ = EXE_DIR;
    EXE_DIR = cale("program");
    folder("program/ocr/cmaps");
    scrie("program/ocr/motor.mjs", "export {}");
    scrie("program/ocr/tesseract-core-lstm.wasm", "\0asm");
    scrie("program/ocr/ron.traineddata", "date");
    scrie("program/ocr/cmaps/UniGB-UCS2-H.bcmap", "cmap");
    scrie("program/olvi.html", "pagina");
    scrie("program/secret.txt", "nu");
  }
  void TearDown() override {
    EXE_DIR = vechi_;
    Cabinet::TearDown();
  }
  std::string vechi_;
};

TEST_F(RutaOcr, ServesTheFolderWithTheTypesScriptsAndWasmNeed) {
  const struct {
    const char* cale;
    const char* tip;
  } cazuri[] = {
      {"/ocr/motor.mjs", "text/javascript; charset=utf-8"},
      {"/ocr/tesseract-core-lstm.wasm", "application/wasm"},
      {"/ocr/ron.traineddata", "application/octet-stream"},
      {"/ocr/cmaps/UniGB-UCS2-H.bcmap", "application/octet-stream"},
  };
  Cerere c;
  for (const auto& k : cazuri) {
    Raspuns r = ruteaza_get(k.cale, c);
    EXPECT_EQ(r.status, 200) << k.cale;
    EXPECT_TRUE(r.fisier) << k.cale;
    EXPECT_EQ(std::string(r.tip), k.tip) << k.cale;
  }
}

TEST_F(RutaOcr, NothingOutsideTheFolderNorAFolderNorAMissingFile) {
  const char* cazuri[] = {
      "/ocr/",          "/ocr/cmaps",        "/ocr/cmaps/",      "/ocr/../olvi.html",
      "/ocr/..",        "/ocr//motor.mjs",   "/ocr/cmaps//x",    "/ocr/..\\secret.txt",
      "/ocr/C:x",       "/ocr/lipsa.js",     "/ocr/motor.mjs/",  "/ocr/%2e%2e/secret.txt",
      "/ocrmotor.mjs",  "/OCR/motor.mjs",    "/ocr",
  };
  Cerere c;
  for (const char* k : cazuri) {
    Raspuns r = ruteaza_get(k, c);
    EXPECT_EQ(r.status, 404) << k;
    EXPECT_FALSE(r.fisier) << k;
  }
}

TEST_F(RutaOcr, PathChecks) {
  EXPECT_EQ(cale_ocr_buna("motor.mjs"), 1);
  EXPECT_EQ(cale_ocr_buna("cmaps/UniGB-UCS2-H.bcmap"), 1);
  EXPECT_EQ(cale_ocr_buna(""), 0);
  EXPECT_EQ(cale_ocr_buna("/etc/passwd"), 0);
  EXPECT_EQ(cale_ocr_buna("a..b"), 0);
  EXPECT_EQ(cale_ocr_buna(std::string(256, 'a')), 0);
}

}  // namespace
