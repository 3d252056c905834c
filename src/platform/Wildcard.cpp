// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Wildcard.h"

#include "platform/CaseFolding.h"

namespace scanroll::platform {

void FoldedName::Assign(std::u16string_view name) {
  FoldCase(name, folded_);
  hasDot_ = name.find(u'.') != std::u16string_view::npos;
}

WildcardPattern::WildcardPattern(std::u16string_view pattern) {
  nothing_ = pattern.empty();
  std::u32string folded;
  FoldCase(pattern, folded);
  for (char32_t c : folded) {
    if (c == U'*' && !folded_.empty() && folded_.back() == U'*') continue;  // "**" is "*"
    folded_ += c;
  }
  everything_ = folded_ == U"*" || folded_ == U"*.*";
  const std::size_t n = folded_.size();
  endsInDotStar_ = n >= 2 && folded_[n - 2] == U'.' && folded_[n - 1] == U'*';
  if (endsInDotStar_) withoutDotStar_ = folded_.substr(0, n - 2);
}

bool WildcardPattern::Matches(std::u16string_view name) const {
  if (everything_) return true;
  if (nothing_) return false;
  return Matches(FoldedName(name));
}

bool WildcardPattern::Matches(const FoldedName& name) const {
  if (everything_) return true;
  if (nothing_) return false;
  if (MatchFolded(folded_, name.CodePoints())) return true;
  return endsInDotStar_ && !name.HasDot() && MatchFolded(withoutDotStar_, name.CodePoints());
}

// Greedy matching that remembers only the last "*": when a later part fails,
// that star takes one more character. Earlier stars never need to give back,
// because any match of the later part could also start further right.
bool WildcardPattern::MatchFolded(std::u32string_view pattern, std::u32string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::u32string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (starP != std::u32string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace scanroll::platform
