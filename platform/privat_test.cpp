// The system's random bytes and the user's private files, on the real
// system (natively and under wine).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

TEST(Aleator, DrawsFromTheSystemAndNeverTheSameTwice) {
  unsigned char a[32] = {0}, b[32] = {0};
  ASSERT_TRUE(p_aleator(a, sizeof a));
  ASSERT_TRUE(p_aleator(b, sizeof b));
  // Two random draws of 32 bytes match with a chance of 1 in 2^256, so equality here means the
  // buffer was not freshly filled.
  EXPECT_NE(std::string(a, a + 32), std::string(b, b + 32));
  EXPECT_NE(std::string(a, a + 32), std::string(32, '\0'));
  // Asking for zero bytes counts as success.
  EXPECT_TRUE(p_aleator(a, 0));
}

TEST(FisierPrivat, IsWrittenWholeReplacedAndReadUpToItsCap) {
  fs::path d = fs::temp_directory_path() / ("olvi_privat_" + std::to_string(std::rand()));
  fs::create_directories(d);
  std::string cale = d.string() + SEP + "olvi-1.adresa";
  std::string t;
  EXPECT_EQ(p_citeste_privat(cale, t, 100).fel, Fel::LIPSA);
  ASSERT_TRUE(p_scrie_privat(cale, "prima adresa, mai lunga"));
  // Shorter than the first text on purpose: writing over it without truncating would leave "a
  // douaadresa, mai lunga".
  ASSERT_TRUE(p_scrie_privat(cale, "a doua"));
  ASSERT_TRUE(p_citeste_privat(cale, t, 100));
  EXPECT_EQ(t, "a doua");
  // A file longer than the cap is cut, not refused; t still holds "a doua", so this also shows
  // that it is replaced, not appended to.
  ASSERT_TRUE(p_citeste_privat(cale, t, 3));
  EXPECT_EQ(t, "a d");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
  EXPECT_TRUE(p_sterge_privat(cale));
  EXPECT_FALSE(fs::exists(cale));
  // Deleting a file already gone reports failure.
  EXPECT_FALSE(p_sterge_privat(cale));
  fs::remove_all(d);
}

TEST(FisierPrivat, TheUsersPrivateFolderIsThere) {
  std::string d = p_folder_privat();
  ASSERT_FALSE(d.empty());
  EXPECT_TRUE(p_este_folder(d));
}

}  // namespace
