// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language the programs speak. Their texts are written in German; an
// English catalogue holds their translations. German is spoken in a German
// locale and in the C/POSIX locale, English in any other: a language that
// has no catalogue of its own gets English rather than German.
#include <string_view>

namespace scanroll::platform {

enum class MessagesLanguage { German, English };

// The language for the messages locale `messagesLocale` (as
// setlocale(LC_MESSAGES, nullptr) names it) and the value of LANGUAGE
// (empty when it is not set). As gettext does, the C/POSIX locale ignores
// LANGUAGE; otherwise LANGUAGE's list is read in order and its first German or
// English entry decides ("C" there stops the search with German).
MessagesLanguage ChooseMessagesLanguage(std::string_view messagesLocale,
                                        std::string_view languageList);

}  // namespace scanroll::platform
