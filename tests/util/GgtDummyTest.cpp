/*
 * Checks that DGetText hands back the text it is given, umlauts included, both for kDialogsDomain
 * and for an empty domain.
 */
#include <gtest/gtest.h>

#include "util/GgtDummy.h"

namespace scanroll::GgtDummy {
namespace {

TEST(GgtDummyTest, TextHookReturnsTheTextUnchanged) {
  for (std::u16string_view text :
       {u"", u"Filtername", u"Datei-Filter Dialog", u"Zur Liste hinzufügen"}) {
    EXPECT_EQ(DGetText(kDialogsDomain, text), text);
    EXPECT_EQ(DGetText(u"", text), text);
  }
}

}  // namespace
}  // namespace scanroll::GgtDummy
