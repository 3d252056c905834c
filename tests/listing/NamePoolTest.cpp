// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "listing/NamePool.h"

namespace scanroll::listing {
namespace {

// Enough names to fill many blocks, some longer than a block: each view must
// still show its own text after the pool has grown, been moved and been
// taken over by another (a pool whose storage moved would leave them dangling).
TEST(NamePoolTest, ViewsStayValidWhileThePoolGrowsMovesAndIsTakenOver) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 20000; ++i)
    texts.push_back(u"Bericht " + std::u16string(static_cast<std::size_t>(i % 50), u'x'));
  texts.push_back(std::u16string(300000, u'l'));
  NamePool first, second;
  std::vector<std::u16string_view> views;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    views.push_back((i % 2 == 0 ? first : second).Add(texts[i]));
  }
  NamePool moved = std::move(second);
  first.TakeOver(std::move(moved));
  views.push_back(first.Add(u"after"));
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(views[i], texts[i]) << i;
  EXPECT_EQ(views.back(), u"after");
}

TEST(NamePoolTest, DecodesFileNamesAsTheirTextsWhateverTheirLength) {
  NamePool pool;
  const std::u16string_view umlauts = pool.AddDecoded("\xC3\xA4rger");
  const std::u16string_view emoji = pool.AddDecoded("\xF0\x9F\x98\x80.png");
  const std::u16string_view latin1 = pool.AddDecoded("caf\xE9");
  const std::u16string_view empty = pool.AddDecoded("");
  EXPECT_EQ(umlauts, u"\u00E4rger");
  EXPECT_EQ(emoji, u"\U0001F600.png");
  EXPECT_EQ(latin1, u"caf\xDCE9");
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace scanroll::listing
