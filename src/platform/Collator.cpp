// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Collator.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cstdlib>

namespace scanroll::platform {
namespace {

// The first of the variables that is set and not empty, as POSIX reads them.
std::string LocaleVariable() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

int CompareCodeUnits(std::u16string_view a, std::u16string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The collation elements of `c` alone: how many, and the primary orders of
// those with a primary weight.
struct Elements {
  int count = 0;
  std::vector<std::int32_t> primaries;
  bool firstHasPrimary = false;
};
Elements ElementsOf(const UCollator* collator, UChar c) {
  Elements e;
  UErrorCode status = U_ZERO_ERROR;
  UCollationElements* elements = ucol_openElements(collator, &c, 1, &status);
  if (U_FAILURE(status)) return e;
  for (int32_t ce = ucol_next(elements, &status); ce != UCOL_NULLORDER && U_SUCCESS(status);
       ce = ucol_next(elements, &status)) {
    if (ucol_primaryOrder(ce) != 0) {
      if (e.count == 0) e.firstHasPrimary = true;
      e.primaries.push_back(ucol_primaryOrder(ce));
    }
    ++e.count;
  }
  ucol_closeElements(elements);
  if (U_FAILURE(status)) return Elements{};
  return e;
}

// The primary and secondary bytes of the sort key of `text`; false for a
// text without a primary weight.
bool LevelsOf(const UCollator* collator, std::u16string_view text, std::string& primary,
              std::string& secondary) {
  std::uint8_t key[128];
  const int32_t n =
      ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()), key, sizeof key);
  if (n <= 0 || n > static_cast<int32_t>(sizeof key)) return false;
  // primary bytes, 01, secondary bytes, 00
  const std::string bytes(reinterpret_cast<const char*>(key), static_cast<std::size_t>(n - 1));
  const std::size_t separator = bytes.find('\x01');
  if (separator == 0 || separator == std::string::npos) return false;
  primary = bytes.substr(0, separator);
  secondary = bytes.substr(separator + 1);
  return true;
}

// The primary bytes of the sort key of `text` (before the first byte 1).
std::vector<std::uint8_t> PrimaryBytesOf(const UCollator* collator, std::u16string_view text) {
  std::vector<std::uint8_t> key(3 * text.size() + 16);
  for (;;) {
    const int32_t n = ucol_getSortKey(collator, text.data(), static_cast<int32_t>(text.size()),
                                      key.data(), static_cast<int32_t>(key.size()));
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) <= key.size()) break;
    key.resize(static_cast<std::size_t>(n));
  }
  key.erase(std::find(key.begin(), key.end(), std::uint8_t{1}), key.end());
  return key;
}

}  // namespace

// The weights of the ranks (PrimaryRanks::Weight) from the keys of their
// characters alone and twice, checked on texts of every rank.
void Collator::WeighRanks(const UCollator* collator, PrimaryRanks& ranks) {
  std::array<bool, 256> weighed{};
  std::array<int, 256> leadCompresses;
  leadCompresses.fill(-1);
  std::vector<char16_t> stands;  // a character of each rank that begins no contraction
  // First the characters that begin no contraction, then those that do for
  // the ranks that only such have (Welsh "d": "dd"), whose lead byte is
  // known by then or which do not continue with themselves.
  for (int starters = 0; starters < 2; ++starters) {
    for (char16_t c = 0x20; c < PrimaryRanks::kUnits; ++c) {
      const std::uint8_t rank = ranks.rank_[c][0];
      if (rank == 0 || ranks.rank_[c][1] != 0 || ranks.starter_[c] != (starters == 1) ||
          weighed[rank]) {
        continue;
      }
      const std::vector<std::uint8_t> one = PrimaryBytesOf(collator, std::u16string_view(&c, 1));
      if (one.empty() || one.size() > 4 || one[0] <= 2) return;
      int compresses = leadCompresses[one[0]];
      if (compresses < 0 || starters == 0) {
        // The character twice: its lead byte once if it compresses. A
        // starter that continues with itself is followed by a character of
        // another lead byte instead: a byte after its run if it compresses.
        char16_t after = c;
        if (starters == 1 && ranks.Continues(c, c)) {
          after = 0;
          for (const char16_t x : stands) {
            const PrimaryRanks::Weight& wx = ranks.weights_[ranks.rank_[x][0]];
            if (wx.bytes[0] != one[0] && !ranks.Continues(c, x)) {
              after = x;
              break;
            }
          }
          if (after == 0) return;
        }
        const char16_t pair[2] = {c, after};
        const std::vector<std::uint8_t> two =
            PrimaryBytesOf(collator, std::u16string_view(pair, 2));
        std::vector<std::uint8_t> compressed = one, apart = one;
        if (after == c) {
          compressed.insert(compressed.end(), one.begin() + 1, one.end());
          apart.insert(apart.end(), one.begin(), one.end());
        } else {
          const PrimaryRanks::Weight& wx = ranks.weights_[ranks.rank_[after][0]];
          compressed.push_back(wx.bytes[0] < one[0] ? PrimaryRanks::kCompressionLow
                                                    : PrimaryRanks::kCompressionHigh);
          compressed.insert(compressed.end(), wx.bytes.begin(), wx.bytes.begin() + wx.length);
          apart.insert(apart.end(), wx.bytes.begin(), wx.bytes.begin() + wx.length);
        }
        const int seen = two == compressed ? 1 : (two == apart ? 0 : -1);
        if (seen < 0 || (compresses >= 0 && compresses != seen)) return;
        compresses = seen;
      }
      leadCompresses[one[0]] = compresses;
      PrimaryRanks::Weight& w = ranks.weights_[rank];
      std::copy(one.begin(), one.end(), w.bytes.begin());
      w.length = static_cast<std::uint8_t>(one.size());
      w.compressible = compresses == 1;
      weighed[rank] = true;
      if (starters == 0) stands.push_back(c);
    }
  }
  for (char16_t c = 0; c < PrimaryRanks::kUnits; ++c) {
    for (const std::uint8_t rank : ranks.rank_[c]) {
      if (rank != 0 && !weighed[rank]) return;
    }
  }
  // Every rank in a row twice, in the order of the table and back, so that
  // every run and every step between lead bytes is written both ways.
  ranks.weighed_ = true;
  std::sort(stands.begin(), stands.end(),
            [&ranks](char16_t a, char16_t b) { return ranks.rank_[a][0] < ranks.rank_[b][0]; });
  for (int back = 0; back < 2; ++back) {
    std::u16string text;
    for (const char16_t c : stands) text.append(2, c);
    if (back == 1) std::reverse(text.begin(), text.end());
    std::vector<std::uint8_t> made;
    if (!ranks.AppendPrimaryKey(text, made) || made != PrimaryBytesOf(collator, text)) {
      ranks.weighed_ = false;
      return;
    }
  }
}

// The ranks of a collator's table (Collator.h). A character in a context
// (the later one of a prefix mapping) gets none; one that begins a
// contraction is ranked only before a character that cannot continue it.
std::shared_ptr<const Collator::PrimaryRanks> Collator::RankLetters(const UCollator* collator) {
  constexpr std::size_t kUnits = PrimaryRanks::kUnits;
  auto ranks = std::make_shared<PrimaryRanks>();
  std::array<bool, kUnits> inContext{};
  bool trusted = true;
  // Contractions alone, then with the contexts: a string only in the second
  // is a context, whose last character it changes.
  std::vector<std::u16string> strings[2];
  for (int withContexts = 0; withContexts < 2; ++withContexts) {
    UErrorCode status = U_ZERO_ERROR;
    USet* set = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator, set, nullptr, withContexts == 1, &status);
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(set) : 0;
    trusted = trusted && U_SUCCESS(status);
    for (int32_t i = 0; i < items && trusted; ++i) {
      UChar32 start = 0, end = 0;
      UChar text[64];
      UErrorCode itemStatus = U_ZERO_ERROR;
      const int32_t length = uset_getItem(set, i, &start, &end, text, 64, &itemStatus);
      if (U_FAILURE(itemStatus)) trusted = false;  // a string too long to look at
      if (length > 0) strings[withContexts].emplace_back(text, static_cast<std::size_t>(length));
    }
    uset_close(set);
  }
  if (!trusted) return ranks;
  std::sort(strings[0].begin(), strings[0].end());
  for (const std::u16string& text : strings[0]) {
    if (text[0] >= kUnits) continue;
    ranks->starter_[text[0]] = true;
    if (text.size() > 1) ranks->continuations_.emplace_back(text[0], text[1]);
  }
  std::sort(ranks->continuations_.begin(), ranks->continuations_.end());
  for (const std::u16string& text : strings[1]) {
    if (!std::binary_search(strings[0].begin(), strings[0].end(), text) && text.back() < kUnits) {
      inContext[text.back()] = true;
    }
  }
  // The common secondary weights, as "a" has them in every table.
  std::string primary, secondary, common;
  if (inContext[u'a'] || ElementsOf(collator, u'a').count != 1 ||
      !LevelsOf(collator, u"a", primary, common)) {
    return std::make_shared<PrimaryRanks>();
  }
  struct Weighed {
    std::string primary;
    char16_t c;
    bool plain;
  };
  // The characters of one primary weight, ranked by it; and which character
  // stands for each primary order (none where two weights share one).
  std::vector<Weighed> single;
  std::vector<std::pair<std::int32_t, char16_t>> standsFor;
  std::vector<std::pair<char16_t, Elements>> expanding;
  for (char16_t c = 0x20; c < kUnits; ++c) {
    if (inContext[c]) continue;
    Elements e = ElementsOf(collator, c);
    if (!e.firstHasPrimary) continue;
    if (e.primaries.size() == 2) {
      expanding.emplace_back(c, std::move(e));
      continue;
    }
    if (e.primaries.size() != 1 ||
        !LevelsOf(collator, std::u16string_view(&c, 1), primary, secondary)) {
      continue;
    }
    single.push_back(Weighed{primary, c, e.count == 1 && secondary == common});
    standsFor.emplace_back(e.primaries[0], c);
  }
  std::sort(single.begin(), single.end(),
            [](const Weighed& x, const Weighed& y) { return x.primary < y.primary; });
  unsigned rank = 0;
  for (std::size_t i = 0; i < single.size(); ++i) {
    if (i == 0 || single[i].primary != single[i - 1].primary) ++rank;
    if (rank > 255) break;  // the rest stays without a rank
    ranks->rank_[single[i].c] = {static_cast<std::uint8_t>(rank), 0};
    ranks->plain_[single[i].c] = single[i].plain;
  }
  // Two primary weights ("ß": "s s"): the ranks of the characters that stand
  // for them, where the keys show that the two are the same weights.
  std::sort(standsFor.begin(), standsFor.end());
  const auto stand = [&](std::int32_t order) -> char16_t {
    const auto it = std::lower_bound(standsFor.begin(), standsFor.end(),
                                     std::pair<std::int32_t, char16_t>(order, 0));
    if (it == standsFor.end() || it->first != order) return 0;
    const auto next = it + 1;
    if (next != standsFor.end() && next->first == order &&
        ranks->rank_[next->second][0] != ranks->rank_[it->second][0]) {
      return 0;  // two weights behind one primary order
    }
    return ranks->rank_[it->second][0] != 0 ? it->second : 0;
  };
  for (const auto& [c, e] : expanding) {
    const char16_t parts[2] = {stand(e.primaries[0]), stand(e.primaries[1])};
    if (parts[0] == 0 || parts[1] == 0) continue;
    std::string partsPrimary, partsSecondary;
    if (!LevelsOf(collator, std::u16string_view(&c, 1), primary, secondary) ||
        !LevelsOf(collator, std::u16string_view(parts, 2), partsPrimary, partsSecondary) ||
        primary != partsPrimary) {
      continue;
    }
    ranks->rank_[c] = {ranks->rank_[parts[0]][0], ranks->rank_[parts[1]][0]};
    ranks->plain_[c] =
        secondary == partsSecondary && ranks->plain_[parts[0]] && ranks->plain_[parts[1]];
  }
  ranks->Pack();
  WeighRanks(collator, *ranks);
  return ranks;
}

std::string Collator::UserLocaleId() { return LocaleIdFromPosix(LocaleVariable()); }

Collator::Collator(const std::string& icuLocale) : localeId_(icuLocale) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(icuLocale.empty() ? "root" : icuLocale.c_str(), &status);
  if (U_FAILURE(status)) {
    ucol_close(collator_);
    collator_ = nullptr;
    return;
  }
  ucol_setStrength(collator_, UCOL_SECONDARY);
  ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
  backwardSecondary_ = ucol_getAttribute(collator_, UCOL_FRENCH_COLLATION, &status) == UCOL_ON;
  if (U_SUCCESS(status)) ranks_ = RankLetters(collator_);
  // The primary level alone costs the key's other levels nothing (a folder's
  // path is long): ICU writes the primary bytes the same at every strength.
  UErrorCode cloned = U_ZERO_ERROR;
  primary_ = ucol_clone(collator_, &cloned);
  if (U_SUCCESS(cloned)) ucol_setStrength(primary_, UCOL_PRIMARY);
  if (U_FAILURE(cloned)) {
    ucol_close(primary_);
    primary_ = nullptr;
  }
}

Collator::Collator(const Collator& from, UCollator* clone, UCollator* primaryClone)
    : localeId_(from.localeId_),
      collator_(clone),
      primary_(primaryClone),
      backwardSecondary_(from.backwardSecondary_),
      ranks_(from.ranks_) {}

std::unique_ptr<Collator> Collator::Clone() const {
  UCollator* clone = nullptr;
  UCollator* primaryClone = nullptr;
  if (collator_ != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    clone = ucol_clone(collator_, &status);
    if (primary_ != nullptr && U_SUCCESS(status)) primaryClone = ucol_clone(primary_, &status);
    if (U_FAILURE(status)) {
      ucol_close(clone);
      ucol_close(primaryClone);
      return std::make_unique<Collator>(localeId_);  // the same order, made afresh
    }
  }
  return std::unique_ptr<Collator>(new Collator(*this, clone, primaryClone));
}

Collator::~Collator() {
  ucol_close(primary_);
  ucol_close(collator_);
}

int Collator::Compare(std::u16string_view a, std::u16string_view b) const {
  if (collator_ == nullptr) return CompareCodeUnits(a, b);
  switch (ucol_strcoll(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                       static_cast<int32_t>(b.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

void Collator::AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  AppendKey(collator_, text, out);
}

// With its primary-strength clone only: the keys cut at their first byte 1
// need not join.
bool Collator::PrimaryKeysJoinAfterSlash() const { return primary_ != nullptr; }

void Collator::AppendPrimaryKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  // Texts of ranked characters from the ranks' weights: the bytes of the
  // primary-strength clone without its cost per character.
  if (primary_ != nullptr && ranks_->AppendPrimaryKey(text, out)) return;
  const std::size_t start = out.size();
  AppendKey(primary_ != nullptr ? primary_ : collator_, text, out);
  // A key of all levels (no collator of its own for the first), or the
  // code units of a collator without data, are cut at their first separator.
  if (primary_ == nullptr) {
    const auto separator =
        std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), std::uint8_t{1});
    out.erase(separator, out.end());
  }
}

void Collator::AppendKey(const UCollator* collator, std::u16string_view text,
                         std::vector<std::uint8_t>& out) {
  if (collator == nullptr) {
    // Without collation data: code units, big-endian, order-preserving. No
    // zero bytes are needed to keep a prefix first; memcmp with the lengths
    // does that.
    for (char16_t u : text) {
      out.push_back(static_cast<std::uint8_t>(u >> 8));
      out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    }
    return;
  }
  const auto length = static_cast<int32_t>(text.size());
  const std::size_t start = out.size();
  // Most keys fit in three bytes per code unit; ICU tells the real size.
  std::size_t room = 3 * text.size() + 16;
  for (;;) {
    out.resize(start + room);
    const int32_t needed = ucol_getSortKey(collator, text.data(), length, out.data() + start,
                                           static_cast<int32_t>(room));
    if (needed > 0 && static_cast<std::size_t>(needed) <= room) {
      out.resize(start + static_cast<std::size_t>(needed) - 1);  // without the zero byte
      return;
    }
    if (needed <= 0) {
      out.resize(start);
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
}

}  // namespace scanroll::platform
