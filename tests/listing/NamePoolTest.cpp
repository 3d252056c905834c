// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "listing/NamePool.h"

namespace scanroll::listing {
namespace {

using platform::NativeName;
using platform::NativeNameView;

// Enough names to fill many blocks, some longer than a block, and adopted
// reads, short and long: each must still show its own units after the pool
// has grown, been moved and been taken over by another (a pool whose storage
// moved would leave them dangling).
TEST(NamePoolTest, NamesStayWhereTheyAreWhileThePoolGrowsMovesAndIsTakenOver) {
  std::vector<NativeName> texts;
  for (int i = 0; i < 20000; ++i) {
    texts.push_back(platform::ToNativeName(u"Bericht " +
                                           std::u16string(static_cast<std::size_t>(i % 50), u'x')));
  }
  texts.push_back(NativeName(300000, 'l'));
  NamePool first, second;
  std::vector<const platform::NativeNameChar*> at;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    NamePool& pool = i % 2 == 0 ? first : second;
    at.push_back(i % 7 == 3 ? pool.Adopt(NativeName(texts[i])) : pool.Add(texts[i]));
  }
  NamePool moved = std::move(second);
  first.TakeOver(std::move(moved));
  const platform::NativeNameChar* after = first.Add(platform::ToNativeName(u"after"));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(NativeNameView(at[i], texts[i].size()), texts[i]) << i;
  }
  EXPECT_EQ(NativeNameView(after, 5), platform::ToNativeName(u"after"));
  EXPECT_EQ(first.Add(NativeNameView()), nullptr);
}

}  // namespace
}  // namespace scanroll::listing
