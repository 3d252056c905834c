// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wildcard patterns as the folder search of the listing matches them against
// the names of a folder (on Windows the mask's exclusions only: the system
// finds its inclusions, platform/PatternSearch.h): letter case ignored
// (platform/CaseFolding.h),
// "*" any run of characters (also none), "?" exactly one character (code
// point), every other character itself, "[" and "]" included. A pattern that
// ends in ".*" also matches a name without any dot when the rest matches, so
// "*.*" matches every name and "readme.*" matches "readme". An empty pattern
// matches nothing; blanks count like any other character.
//
// Matching takes time proportional to name length times pattern length at
// worst (no backtracking per "*": "*a*a*a*b" cannot explode).
#include <string>
#include <string_view>

namespace scanroll::platform {

// A name case-folded once, to be matched against several patterns.
class FoldedName {
 public:
  FoldedName() = default;
  explicit FoldedName(std::u16string_view name) { Assign(name); }
  void Assign(std::u16string_view name);
  const std::u32string& CodePoints() const { return folded_; }
  bool HasDot() const { return hasDot_; }

 private:
  std::u32string folded_;
  bool hasDot_ = false;
};

class WildcardPattern {
 public:
  explicit WildcardPattern(std::u16string_view pattern);

  // True for "*" and "*.*" (and runs of stars): every name matches.
  bool MatchesEverything() const { return everything_; }
  bool MatchesNothing() const { return nothing_; }

  bool Matches(std::u16string_view name) const;
  bool Matches(const FoldedName& name) const;

 private:
  static bool MatchFolded(std::u32string_view pattern, std::u32string_view name);

  std::u32string folded_;          // stars collapsed
  std::u32string withoutDotStar_;  // for names without a dot, when it ends in ".*"
  bool endsInDotStar_ = false;
  bool everything_ = false;
  bool nothing_ = false;
};

}  // namespace scanroll::platform
