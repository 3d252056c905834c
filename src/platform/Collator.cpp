// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Collator.h"

#include <unicode/ucol.h>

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

}  // namespace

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
}

Collator::Collator(const Collator& from, UCollator* clone)
    : localeId_(from.localeId_), collator_(clone), backwardSecondary_(from.backwardSecondary_) {}

std::unique_ptr<Collator> Collator::Clone() const {
  UCollator* clone = nullptr;
  if (collator_ != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    clone = ucol_clone(collator_, &status);
    if (U_FAILURE(status)) {
      ucol_close(clone);
      return std::make_unique<Collator>(localeId_);  // the same order, made afresh
    }
  }
  return std::unique_ptr<Collator>(new Collator(*this, clone));
}

Collator::~Collator() { ucol_close(collator_); }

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
  if (collator_ == nullptr) {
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
    const int32_t needed = ucol_getSortKey(collator_, text.data(), length, out.data() + start,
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
