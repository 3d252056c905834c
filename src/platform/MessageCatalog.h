// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's and the lister's texts in the messages language. Every text is
// written in German in the code and looked up here; the English catalogue
// (share/locale/en/LC_MESSAGES/scanroll.mo, made from po/en.po) holds the
// translations. All lookups go through Translate and TranslatePlural, so that
// a system without libintl can compile the same catalogues into the program
// behind the same two functions.
//
// A new text: write it in German inside Translate("..."),
// TranslatePlural("...", "...", n) or TranslateFormat("...", values...), and
// add its English to po/en.po (scripts/check-translations.sh finds it).
#include <absl/strings/str_format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/FileNames.h"
#include "platform/MessagesLanguage.h"

namespace scanroll::platform {

inline constexpr const char* kTextDomain = "scanroll";

// Chooses the messages language from the process's locale (setlocale must
// have run) and LANGUAGE, and opens the catalogues below `catalogueFolder`
// (a share/locale folder). For English it makes gettext read the English
// catalogue whatever the locale's language. Call once at start, before any
// other thread runs. Until then, and in German, the texts are the German ones.
MessagesLanguage SetUpMessages(std::u16string_view catalogueFolder);

// The language that SetUpMessages chose (German before it ran).
MessagesLanguage CurrentMessagesLanguage();

// The text of `msgid` (German, UTF-8) in the messages language, UTF-8.
const char* Translate(const char* msgid);
// The same for a text that depends on a count `n`.
const char* TranslatePlural(const char* msgid, const char* msgidPlural, std::uint64_t n);

namespace internal {

// Values for a message's printf conversions: file names and other UTF-16
// texts as their bytes (FileNames), byte strings and numbers as they are.
inline std::string MessageValue(std::u16string_view text) { return EncodeFileName(text); }
inline std::string MessageValue(const std::u16string& text) { return EncodeFileName(text); }
inline std::string_view MessageValue(std::string_view text) { return text; }
inline std::string_view MessageValue(const std::string& text) { return text; }
inline std::string_view MessageValue(const char* text) { return text; }
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
Number MessageValue(Number number) {
  return number;
}

// `format` with `args` put in; `fallback` (the German text) when the
// conversions of `format` do not fit the values.
std::string FormatMessage(const char* format, const char* fallback,
                          absl::Span<const absl::FormatArg> args);

template <typename... Values>
std::string FormatWith(const char* format, const char* fallback, const Values&... values) {
  static_assert(sizeof...(Values) > 0, "a text without values is looked up with Translate");
  const auto converted = std::make_tuple(MessageValue(values)...);
  return std::apply(
      [&](const auto&... value) {
        const absl::FormatArg args[] = {absl::FormatArg(value)...};
        return FormatMessage(format, fallback, args);
      },
      converted);
}

}  // namespace internal

// The text of `msgid` in the messages language with its printf conversions
// (%s, %d, positional %1$s) filled in by `values`, UTF-8.
template <typename... Values>
std::string TranslateFormat(const char* msgid, const Values&... values) {
  return internal::FormatWith(Translate(msgid), msgid, values...);
}

// TranslatePlural with the conversions filled in, UTF-8.
template <typename... Values>
std::string TranslatePluralFormat(const char* msgid, const char* msgidPlural, std::uint64_t n,
                                  const Values&... values) {
  return internal::FormatWith(TranslatePlural(msgid, msgidPlural, n), n == 1 ? msgid : msgidPlural,
                              values...);
}

// TranslateFormat decoded to UTF-16 (the bytes of file names come back as
// they were).
template <typename... Values>
std::u16string TranslateFormatText(const char* msgid, const Values&... values) {
  return DecodeFileName(TranslateFormat(msgid, values...));
}

// Translate decoded to UTF-16.
inline std::u16string TranslateText(const char* msgid) { return DecodeFileName(Translate(msgid)); }

}  // namespace scanroll::platform
