// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogues through glibc's gettext.
#include "platform/MessageCatalog.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>

namespace scanroll::platform {
namespace {

std::atomic<MessagesLanguage> chosen{MessagesLanguage::German};

}  // namespace

MessagesLanguage SetUpMessages(std::u16string_view catalogueFolder) {
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  const char* languageList = std::getenv("LANGUAGE");
  const MessagesLanguage language =
      ChooseMessagesLanguage(locale ? locale : "C", languageList ? languageList : "");
  if (language == MessagesLanguage::English) {
    bindtextdomain(kTextDomain, EncodeFileName(catalogueFolder).c_str());
    bind_textdomain_codeset(kTextDomain, "UTF-8");
    // gettext looks for a catalogue of the locale's own language (or of the
    // languages LANGUAGE lists), and without one would show the German
    // texts; English is the one translation there is.
    setenv("LANGUAGE", "en", 1);
  }
  chosen.store(language);
  return language;
}

MessagesLanguage CurrentMessagesLanguage() { return chosen.load(); }

const char* Translate(const char* msgid) {
  // German needs no catalogue: the texts are written in it.
  if (chosen.load() == MessagesLanguage::German) return msgid;
  return dgettext(kTextDomain, msgid);
}

const char* TranslatePlural(const char* msgid, const char* msgidPlural, std::uint64_t n) {
  if (chosen.load() == MessagesLanguage::German) return n == 1 ? msgid : msgidPlural;
  return dngettext(kTextDomain, msgid, msgidPlural, static_cast<unsigned long>(n));
}

}  // namespace scanroll::platform
