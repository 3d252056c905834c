// SPDX-License-Identifier: GPL-3.0-or-later
// Any pattern against any name (UTF-16; the first U+0000 ends the pattern,
// without one the pattern is matched against itself): the matcher must agree
// with a plain table of which pattern prefix can match which name prefix,
// over the same case-folded code points, and a pre-folded name must give the
// same answer as the name itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Wildcard.h"

namespace {

using scanroll::platform::FoldedName;
using scanroll::platform::WildcardPattern;

// reach[j]: the first i pattern characters can match the first j name
// characters. Quadratic, and obviously so.
bool TableMatches(std::u32string_view pattern, std::u32string_view name) {
  std::vector<char> reach(name.size() + 1, 0), next(name.size() + 1, 0);
  reach[0] = 1;
  for (const char32_t p : pattern) {
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t j = 0; j <= name.size(); ++j) {
      if (p == U'*') {
        next[j] = reach[j] || (j > 0 && next[j - 1]);
      } else if (j > 0 && reach[j - 1] && (p == U'?' || p == name[j - 1])) {
        next[j] = 1;
      }
    }
    reach.swap(next);
  }
  return reach[name.size()] != 0;
}

bool Expected(std::u16string_view pattern, std::u16string_view name) {
  if (pattern.empty()) return false;
  const std::u32string folded = FoldedName(pattern).CodePoints();
  const std::u32string foldedName = FoldedName(name).CodePoints();
  if (TableMatches(folded, foldedName)) return true;
  // A pattern ending in ".*" (after runs of stars are taken as one) also
  // matches a name without a dot by the rest of it.
  std::u32string collapsed;
  for (const char32_t c : folded) {
    if (!(c == U'*' && !collapsed.empty() && collapsed.back() == U'*')) collapsed += c;
  }
  const bool endsInDotStar = collapsed.size() >= 2 && collapsed.ends_with(U".*");
  return endsInDotStar && name.find(u'.') == std::u16string_view::npos &&
         TableMatches(std::u32string_view(collapsed).substr(0, collapsed.size() - 2), foldedName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string input = scanroll::fuzz::Utf16Units(data, size);
  const std::size_t end = input.find(u'\0');
  const std::u16string_view pattern = std::u16string_view(input).substr(0, end);
  const std::u16string_view name =
      end == std::u16string::npos ? pattern : std::u16string_view(input).substr(end + 1);

  const WildcardPattern compiled(pattern);
  const bool matches = compiled.Matches(name);
  SCANROLL_FUZZ_CHECK(matches == Expected(pattern, name));
  SCANROLL_FUZZ_CHECK(compiled.Matches(FoldedName(name)) == matches);
  SCANROLL_FUZZ_CHECK(!compiled.MatchesNothing() || !matches);
  SCANROLL_FUZZ_CHECK(!compiled.MatchesEverything() || matches);
  return 0;
}
