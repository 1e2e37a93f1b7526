#include "core/api.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string corp(const Raspuns& r) { return corp_intreg(r); }

// A helper's refusal is empty when the handler goes on, and otherwise
// answers exactly as refuza does with the same row and text.
TEST(Refuz, EmptyGoesOnAndARowAnswersAsRefuza) {
  EXPECT_FALSE(Refuz());
  struct {
    Motiv m;
    std::string parte;
  } cazuri[] = {{Motiv::ACT_LIPSA, ""}, {Motiv::CALE_NEPERMISA, ""}, {Motiv::DOAR_CITIRE, "PC-1"}};
  for (const auto& c : cazuri) {
    Refuz r(c.m, c.parte);
    ASSERT_TRUE(r) << eroare(c.m);
    Raspuns a = r.raspuns(), b = refuza(c.m, c.parte);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(corp(a), corp(b)) << eroare(c.m);
    EXPECT_NE(corp(a).find(eroare(c.m)), std::string::npos);
  }
}

}  // namespace
