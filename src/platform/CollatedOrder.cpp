// SPDX-License-Identifier: GPL-3.0-or-later
// What the collators of every system share: one collator per locale id,
// the order of sort keys and the tie-break of collation-equal texts.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>

#include "platform/Collator.h"

namespace scanroll::platform {
namespace {

int CompareCodeUnits(std::u16string_view a, std::u16string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

std::string Collator::LocaleIdFromPosix(std::string_view posixName) {
  std::string_view id = posixName.substr(0, posixName.find_first_of(".@"));
  if (id == "C" || id == "POSIX") return {};
  return std::string(id);
}

std::shared_ptr<const Collator> Collator::ForLocale(const std::string& icuLocale) {
  // Opening a collator costs far more than a look-up; the window asks for one
  // on every folder change.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Collator>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[icuLocale];
  if (!slot) slot = std::make_shared<const Collator>(icuLocale);
  return slot;
}

std::shared_ptr<const Collator> Collator::ForUser() { return ForLocale(UserLocaleId()); }

bool Collator::PrimaryRanks::Continues(char16_t c, char16_t next) const {
  return std::binary_search(continuations_.begin(), continuations_.end(),
                            std::pair<char16_t, char16_t>(c, next));
}

void Collator::PrimaryRanks::Pack() {
  for (std::size_t c = 0; c < kUnits; ++c) {
    Packed& p = packed_[c];
    p.rank[0] = rank_[c][0];
    p.rank[1] = rank_[c][1];
    p.count = rank_[c][0] == 0 ? 0 : (rank_[c][1] == 0 ? 1 : 2);
    p.flags = static_cast<std::uint8_t>((plain_[c] ? kPlain : 0) | (starter_[c] ? kStarter : 0));
    if (c < ascii_.size()) ascii_[c] = p.count == 1 && p.flags == kPlain ? p.rank[0] : 0;
  }
}

std::size_t Collator::PrimaryRanks::OfUtf8(std::string_view text, std::uint8_t* out, bool& whole,
                                           bool& plain) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The unit of the character at `i` and its length in bytes; kUnits for
  // every character that is not below the table (At gives those no ranks,
  // and none to a starter before them), decoded or not.
  const auto unitAt = [bytes, n](std::size_t i, std::size_t& length) -> std::size_t {
    const unsigned b = bytes[i];
    length = 1;
    if (b < 0x80) return b;
    // Two bytes of a character below U+0280 (no overlong form).
    if (b >= 0xC2 && b <= 0xC9 && i + 1 < n && (bytes[i + 1] & 0xC0) == 0x80) {
      const std::size_t c = (b & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
      if (c < kUnits) {
        length = 2;
        return c;
      }
    }
    return kUnits;
  };
  std::uint8_t* r = out;
  unsigned plainAll = kPlain;
  std::size_t i = 0;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  for (;;) {
    // Plain ASCII characters of one rank: one load each, eight at a time
    // while all eight are such (no rank of theirs is 0).
    while (i + 8 <= n) {
      std::uint64_t units = 0;
      std::memcpy(&units, bytes + i, 8);
      if ((units & kHighBits) != 0) break;
      std::uint64_t eight = 0;
      for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
        eight |= std::uint64_t{ascii_[bytes[i + k]]} << shift;
      }
      if (((eight - kOnes) & ~eight & kHighBits) != 0) break;
      std::memcpy(r, &eight, 8);
      r += 8;
      i += 8;
    }
    while (i < n && bytes[i] < 0x80 && ascii_[bytes[i]] != 0) *r++ = ascii_[bytes[i++]];
    if (i == n) break;
    std::size_t length = 0;
    const std::size_t c = unitAt(i, length);
    if (c >= kUnits) break;
    const Packed p = packed_[c];
    if (p.count == 0) break;
    // The next character is looked at only after a contraction's starter.
    if ((p.flags & kStarter) != 0 && i + length < n) {
      std::size_t nextLength = 0;
      const std::size_t next = unitAt(i + length, nextLength);
      if (next >= kUnits || packed_[next].count == 0 ||
          Continues(static_cast<char16_t>(c), static_cast<char16_t>(next))) {
        break;
      }
    }
    // Room for two a byte: both written, the count kept.
    r[0] = p.rank[0];
    r[1] = p.rank[1];
    r += p.count;
    plainAll &= p.flags;
    i += length;
  }
  whole = i == n;
  plain = plainAll != 0;
  return static_cast<std::size_t>(r - out);
}

bool Collator::PrimaryRanks::AppendPrimaryKey(std::u16string_view text,
                                              std::vector<std::uint8_t>& out) const {
  if (!weighed_) return false;
  const std::size_t start = out.size();
  // Two ranks a unit at most, each with a byte before a run, the lead byte
  // and three more.
  out.resize(start + 10 * text.size());
  std::uint8_t* o = out.data() + start;
  unsigned open = 0;  // the lead byte of the run of compressed weights (0: none)
  const auto write = [&o, &open](const Weight& w) {
    if (!w.compressible || w.bytes[0] != open) {
      if (open != 0) *o++ = w.bytes[0] < open ? kCompressionLow : kCompressionHigh;
      *o++ = w.bytes[0];
      open = w.compressible ? w.bytes[0] : 0;
    }
    for (std::size_t b = 1; b < w.length; ++b) *o++ = w.bytes[b];
  };
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // As At ranks text[i], from the packed entries.
    const char16_t c = text[i];
    const Packed p = c < kUnits ? packed_[c] : Packed{};
    bool ranked = p.count != 0;
    if (ranked && (p.flags & kStarter) != 0 && i + 1 < n) {
      const char16_t next = text[i + 1];
      ranked = next < kUnits && packed_[next].count != 0 && !Continues(c, next);
    }
    if (!ranked) {
      out.resize(start);
      return false;
    }
    write(weights_[p.rank[0]]);
    if (p.count == 2) write(weights_[p.rank[1]]);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return true;
}

int CompareSortKeys(const std::uint8_t* a, std::size_t aLength, const std::uint8_t* b,
                    std::size_t bLength) {
  const std::size_t common = std::min(aLength, bLength);
  const int r = common == 0 ? 0 : std::memcmp(a, b, common);
  if (r != 0) return r;
  return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

int CompareCollated(const Collator& collator, std::u16string_view a, std::u16string_view b) {
  const int r = collator.Compare(a, b);
  return r != 0 ? r : CompareCodeUnits(a, b);
}

void SortCollated(const Collator& collator, std::vector<std::u16string>& texts) {
  // One sort key per text instead of a collation per comparison.
  std::vector<std::uint8_t> keys;
  std::vector<std::size_t> offsets(texts.size() + 1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    offsets[i] = keys.size();
    collator.AppendSortKey(texts[i], keys);
  }
  offsets[texts.size()] = keys.size();
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const int r = CompareSortKeys(keys.data() + offsets[x], offsets[x + 1] - offsets[x],
                                  keys.data() + offsets[y], offsets[y + 1] - offsets[y]);
    return r != 0 ? r < 0 : texts[x] < texts[y];
  });
  std::vector<std::u16string> sorted;
  sorted.reserve(texts.size());
  for (std::size_t i : order) sorted.push_back(std::move(texts[i]));
  texts = std::move(sorted);
}

}  // namespace scanroll::platform
