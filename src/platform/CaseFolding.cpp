// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CaseFolding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace scanroll::platform {
namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

}  // namespace

void FoldCase(std::u16string_view text, std::u32string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char16_t u = text[i];
    if (u < 0x80) {  // ASCII first: most names are ASCII throughout
      out += static_cast<char32_t>(AsciiLower(u));
      ++i;
      continue;
    }
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    out += static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
  }
}

// The keys are nearly always ASCII, which folds one to one, so an ASCII
// prefix is compared directly and ICU only sees what follows it.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  std::size_t i = 0;
  for (; i < a.size() && i < b.size() && a[i] < 0x80 && b[i] < 0x80; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  if (i == a.size() || i == b.size()) return a.size() == b.size();  // no character folds to nothing
  a.remove_prefix(i);
  b.remove_prefix(i);
  UErrorCode status = U_ZERO_ERROR;
  const int order = u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                     static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &status);
  return U_SUCCESS(status) && order == 0;
}

}  // namespace scanroll::platform
