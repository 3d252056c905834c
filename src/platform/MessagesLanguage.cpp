// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessagesLanguage.h"

namespace scanroll::platform {
namespace {

// "de_DE.UTF-8@euro" -> "de"
std::string_view LanguageOf(std::string_view locale) {
  // Without a separator find_first_of gives npos, and substr then returns the whole text.
  return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsCLocale(std::string_view locale) {
  const std::string_view language = LanguageOf(locale);
  return language.empty() || language == "C" || language == "POSIX";
}

}  // namespace

MessagesLanguage ChooseMessagesLanguage(std::string_view messagesLocale,
                                        std::string_view languageList) {
  // Tested before the list, so a C locale gives German even when LANGUAGE names English.
  if (IsCLocale(messagesLocale)) return MessagesLanguage::German;
  std::string_view rest = languageList.empty() ? messagesLocale : languageList;
  // The first entry that decides wins, and other languages are skipped: "fr:de:en" gives German,
  // "fr:en" English.
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (entry.empty()) continue;
    const std::string_view language = LanguageOf(entry);
    if (IsCLocale(entry) || language == "de") return MessagesLanguage::German;
    if (language == "en") return MessagesLanguage::English;
  }
  // Reached when no entry decided, as with "fr" alone: readers of other languages get English.
  return MessagesLanguage::English;
}

}  // namespace scanroll::platform
