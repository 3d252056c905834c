// SPDX-License-Identifier: GPL-3.0-or-later
// The user's collation as the POSIX locale variables name it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Collator.h"
#include "support/ScopedEnvironment.h"

namespace scanroll::platform {
namespace {

// Removes the locale variables for one test and puts the old values back.
struct LocaleEnvironment {
  testsupport::ScopedEnvironmentVariable lcAll{"LC_ALL", nullptr};
  testsupport::ScopedEnvironmentVariable lcCollate{"LC_COLLATE", nullptr};
  testsupport::ScopedEnvironmentVariable lang{"LANG", nullptr};
};

TEST(CollatorLocaleTest, LcAllThenLcCollateThenLang) {
  LocaleEnvironment env;
  EXPECT_EQ(Collator::UserLocaleId(), "");
  setenv("LANG", "sv_SE.UTF-8", 1);
  EXPECT_EQ(Collator::UserLocaleId(), "sv_SE");
  setenv("LC_COLLATE", "da_DK.UTF-8", 1);
  EXPECT_EQ(Collator::UserLocaleId(), "da_DK");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(Collator::UserLocaleId(), "de_DE");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(Collator::UserLocaleId(), "da_DK");
  EXPECT_EQ(Collator::ForUser()->LocaleId(), "da_DK");
}

}  // namespace
}  // namespace scanroll::platform
