// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Collator.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/windows/WidePath.h"

namespace scanroll::platform {
namespace {

// Letter case ignored the linguistic way, accents counting; word sort (no
// SORT_STRINGSORT), the platform's own order.
constexpr DWORD kFlags = LINGUISTIC_IGNORECASE;

// The system's name of the locale; its units are wchar_t's.
const wchar_t* SystemName(const std::u16string& localeName) {
  return localeName.empty() ? LOCALE_NAME_INVARIANT
                            : reinterpret_cast<const wchar_t*>(localeName.c_str());
}

int CompareCodeUnits(std::u16string_view a, std::u16string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace

std::string Collator::UserLocaleId() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const int n = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  std::string id;
  for (int i = 0; i + 1 < n; ++i) {
    // Locale names are ASCII; "de-DE" is written "de_DE" as on Linux.
    id += name[i] == L'-' ? '_' : static_cast<char>(name[i]);
  }
  return id == "C" ? std::string() : id;
}

Collator::Collator(const std::string& icuLocale) : localeId_(icuLocale) {
  // "de_DE" and "de_DE.UTF-8" name "de-DE"; an unknown name the invariant order.
  const std::string id = LocaleIdFromPosix(icuLocale);
  std::u16string name;
  for (char c : id) name += c == '_' ? u'-' : static_cast<char16_t>(c);
  if (!name.empty() && IsValidLocaleName(ToWide(name).c_str())) localeName_ = name;
  // Accents compared from the end of the words (French secondary order) show
  // in the order of "côte" and "coté"; the system's tables decide it.
  backwardSecondary_ = Compare(u"c\u00F4te", u"cot\u00E9") < 0;
  // The system gives a nonspacing mark's weight to the character before it;
  // alone at a text's start the mark is weighed as a character of its own.
  marksWeighOnTheCharacterBefore_ = true;
}

Collator::~Collator() = default;

// The system's comparison keeps no state between calls: a collator of the
// same locale serves another thread as well.
std::unique_ptr<Collator> Collator::Clone() const { return std::make_unique<Collator>(localeId_); }

int Collator::Compare(std::u16string_view a, std::u16string_view b) const {
  if (a.size() > INT_MAX || b.size() > INT_MAX) return CompareCodeUnits(a, b);
  const int r =
      CompareStringEx(SystemName(localeName_), kFlags, reinterpret_cast<const wchar_t*>(a.data()),
                      static_cast<int>(a.size()), reinterpret_cast<const wchar_t*>(b.data()),
                      static_cast<int>(b.size()), nullptr, nullptr, 0);
  switch (r) {
    case CSTR_LESS_THAN:
      return -1;
    case CSTR_GREATER_THAN:
      return 1;
    case CSTR_EQUAL:
      return 0;
    default:
      return CompareCodeUnits(a, b);  // the call failed: some order all the same
  }
}

void Collator::AppendSortKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  const wchar_t* name = SystemName(localeName_);
  const auto* source = reinterpret_cast<const wchar_t*>(text.data());
  if (text.size() > INT_MAX / 8) return;
  const int length = static_cast<int>(text.size());
  const int needed =
      LCMapStringEx(name, LCMAP_SORTKEY | kFlags, source, length, nullptr, 0, nullptr, nullptr, 0);
  if (needed <= 0) return;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(needed));
  const int written =
      LCMapStringEx(name, LCMAP_SORTKEY | kFlags, source, length,
                    reinterpret_cast<wchar_t*>(out.data() + start), needed, nullptr, nullptr, 0);
  // The key is bytes, ending in a zero byte that is not kept.
  std::size_t size = written > 0 ? static_cast<std::size_t>(written) : 0;
  if (size > 0 && out[start + size - 1] == 0) --size;
  out.resize(start + size);
}

// The system's keys give no such guarantee.
bool Collator::PrimaryKeysJoinAfterSlash() const { return false; }

void Collator::AppendPrimaryKey(std::u16string_view text, std::vector<std::uint8_t>& out) const {
  const std::size_t start = out.size();
  AppendSortKey(text, out);
  const auto separator =
      std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), std::uint8_t{1});
  out.erase(separator, out.end());
}

}  // namespace scanroll::platform
