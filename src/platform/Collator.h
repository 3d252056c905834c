// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Linguistic comparison of texts in the user's locale, letter case ignored,
// accents counting. On Linux an ICU collator of strength secondary with
// non-ignorable punctuation, so that the blank sorts before "/" and before
// every letter and digit; on Windows the system's own comparison
// (CompareStringEx with LINGUISTIC_IGNORECASE), whose word sort passes over
// hyphens and apostrophes and whose blank sorts before "\" and before every
// letter and digit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct UCollator;

namespace scanroll::platform {

class Collator {
 public:
  // A collator for a locale id such as "de_DE"; "" means the root order. An
  // id that the system does not know falls back as ICU falls back (finally to
  // root); on Windows straight to the invariant order.
  static std::shared_ptr<const Collator> ForLocale(const std::string& icuLocale);

  // The collator of the user's locale: on Linux named by LC_ALL, else
  // LC_COLLATE, else LANG, read at each call; on Windows the user's default
  // locale. Collators are shared per id.
  static std::shared_ptr<const Collator> ForUser();

  // The locale id that the environment names ("" for C, POSIX or unset); on
  // Windows the user's default locale in the same form ("de_DE").
  static std::string UserLocaleId();
  // "de_DE.UTF-8" -> "de_DE", "sr_RS@latin" -> "sr_RS", "C" and "POSIX" -> "".
  static std::string LocaleIdFromPosix(std::string_view posixName);

  explicit Collator(const std::string& icuLocale);
  ~Collator();
  // A collator of its own with the same order, for another thread: one
  // collator is not used by two threads at once.
  std::unique_ptr<Collator> Clone() const;
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  const std::string& LocaleId() const { return localeId_; }

  // <0, 0 or >0. Zero means collation-equal, which texts with different code
  // units can be (case variants).
  int Compare(std::u16string_view a, std::u16string_view b) const;

  // Appends the sort key of `text`, without the terminating zero byte. The
  // first level of a key ends before its first byte 1 (ICU's and Windows'
  // level separator).
  // Sort keys compare with memcmp (a shorter key that is a prefix of a longer
  // one sorts first) exactly as Compare compares the texts.
  void AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const;
  // Appends the first level of that key alone (its bytes before the first
  // byte 1), made without the levels after it.
  void AppendPrimaryKey(std::u16string_view text, std::vector<std::uint8_t>& out) const;

  // True when the primary key of a text that holds a "/" is the key of its
  // part up to and with that "/", followed by the key of the rest (ICU: no
  // collation element spans a "/", whose weight compresses with none), so
  // that a subfolder's key can be made from its parent's and its name.
  bool PrimaryKeysJoinAfterSlash() const;

  // True when accents are compared from the end of the text (French
  // secondary order, e.g. fr_CA with ICU). Then dropping a common prefix of
  // two texts can change their order.
  bool BackwardSecondary() const { return backwardSecondary_; }

  // True when nonspacing marks at a text's start weigh on the character
  // before them once one is there (Windows: an accent that begins a name
  // weighs on the blank after its folder's path), so that a name is keyed
  // after a blank to keep the order of its whole key.
  bool MarksWeighOnTheCharacterBefore() const { return marksWeighOnTheCharacterBefore_; }

  // The primary ranks (1 and up) of the characters of ASCII and the Latin
  // letters (below U+0250) whose collation elements depend on nothing
  // around them: one or two weights of the primary level (such as "s s" of
  // "ß"), which the ranks stand for in their order; plain ones with the
  // weights of plain letters at the secondary level too. Where two texts
  // first differ in the ranks of their ranked starts, the ranks order them
  // as Compare does (accents only count where the primary weights are
  // equal); a text ranked in full whose ranks begin another's sorts first
  // where a ranked character follows in the other; two texts of plain
  // characters with the same ranks are collation-equal. So most names are
  // ordered without a sort key. Nothing is ranked where the system gives no
  // such guarantee (Windows).
  class PrimaryRanks {
   public:
    static constexpr std::size_t kUnits = 0x250;
    // The ranks of text[i] there (0, 1 or 2 of them into `out`): none for a
    // character without ranks, or one that may begin a contraction with
    // the next.
    int At(std::u16string_view text, std::size_t i, std::uint8_t out[2], bool& plain) const {
      const char16_t c = text[i];
      if (c >= kUnits || rank_[c][0] == 0) return 0;
      if (starter_[c] && i + 1 < text.size()) {
        const char16_t next = text[i + 1];
        if (next >= kUnits || rank_[next][0] == 0 || Continues(c, next)) return 0;
      }
      out[0] = rank_[c][0];
      out[1] = rank_[c][1];
      plain = plain_[c];
      return out[1] == 0 ? 1 : 2;
    }
    // The ranks of UTF-8 `bytes` (a name as Linux keeps it) as At gives
    // them for its decoded text, one character after the other until one
    // has none, into `out` (room for two a byte), read from the bytes
    // without decoding the name: how many. `whole` when every character
    // had ranks; `plain` when those that had were plain.
    std::size_t OfUtf8(std::string_view bytes, std::uint8_t* out, bool& whole, bool& plain) const;

    // Appends the primary key bytes of `text` as ICU writes them at primary
    // strength, made of the ranks' weights, where every character of `text`
    // is ranked and those weights are known: true. Else false, `out` as it was.
    bool AppendPrimaryKey(std::u16string_view text, std::vector<std::uint8_t>& out) const;

   private:
    friend class Collator;
    bool Continues(char16_t c, char16_t next) const;

    // The primary weight that a rank stands for, as keys hold it: its lead
    // byte, the bytes after it, and whether weights of that lead byte in a
    // row are written with it once (ICU's primary compression).
    struct Weight {
      std::array<std::uint8_t, 4> bytes;
      std::uint8_t length;
      bool compressible;
    };
    std::array<Weight, 256> weights_{};
    // ICU's bytes after a run of compressed weights, before a weight of a
    // lower lead byte and of a higher one.
    static constexpr std::uint8_t kCompressionLow = 0x03;
    static constexpr std::uint8_t kCompressionHigh = 0xFF;
    bool weighed_ = false;  // every rank has its weight
    // Fills packed_ and ascii_ from the tables below, once they are made.
    void Pack();

    // What OfUtf8 needs of a unit in one load: its ranks (count 0: none),
    // whether it is plain and whether it begins a contraction.
    struct Packed {
      std::uint8_t rank[2];
      std::uint8_t count;
      std::uint8_t flags;
    };
    static constexpr std::uint8_t kPlain = 1;
    static constexpr std::uint8_t kStarter = 2;
    std::array<Packed, kUnits> packed_{};
    // The rank of each ASCII character that is ranked, plain, one rank and
    // no contraction's starter; 0 for every other (those take the long way).
    std::array<std::uint8_t, 128> ascii_{};

    std::array<std::array<std::uint8_t, 2>, kUnits> rank_{};
    std::array<bool, kUnits> plain_{};
    std::array<bool, kUnits> starter_{};  // begins a contraction
    // (starter, next) pairs that a contraction may begin with, sorted.
    std::vector<std::pair<char16_t, char16_t>> continuations_;
  };
  const PrimaryRanks& Ranks() const { return *ranks_; }

 private:
  std::string localeId_;
#ifdef _WIN32
  std::u16string localeName_;  // the Windows name ("de-DE"); empty: the invariant locale
#else
  Collator(const Collator& from, UCollator* clone, UCollator* primaryClone);
  static std::shared_ptr<const PrimaryRanks> RankLetters(const UCollator* collator);
  static void WeighRanks(const UCollator* collator, PrimaryRanks& ranks);
  static void AppendKey(const UCollator* collator, std::u16string_view text,
                        std::vector<std::uint8_t>& out);
  UCollator* collator_ = nullptr;  // null only when ICU has no collation data
  UCollator* primary_ = nullptr;   // the same of strength primary (null: none made)
#endif
  bool backwardSecondary_ = false;
  bool marksWeighOnTheCharacterBefore_ = false;
  std::shared_ptr<const PrimaryRanks> ranks_ = std::make_shared<const PrimaryRanks>();
};

// Compares two sort keys made by AppendSortKey: <0, 0 or >0.
int CompareSortKeys(const std::uint8_t* a, std::size_t aLength, const std::uint8_t* b,
                    std::size_t bLength);

// Collation order, with collation-equal texts ordered by their code units.
// Zero only for identical texts.
int CompareCollated(const Collator& collator, std::u16string_view a, std::u16string_view b);

// Sorts `texts` in that order.
void SortCollated(const Collator& collator, std::vector<std::u16string>& texts);

}  // namespace scanroll::platform
