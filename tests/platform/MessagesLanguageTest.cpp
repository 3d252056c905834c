// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/MessageCatalog.h"
#include "platform/MessagesLanguage.h"

namespace scanroll::platform {
namespace {

struct LanguageCase {
  const char* name;
  const char* locale;    // setlocale(LC_MESSAGES, nullptr)
  const char* language;  // $LANGUAGE, "" when not set
  MessagesLanguage expected;
  friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class ChooseMessagesLanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseMessagesLanguageTest, FollowsTheLocaleAndLanguage) {
  const LanguageCase& c = GetParam();
  EXPECT_EQ(ChooseMessagesLanguage(c.locale, c.language), c.expected);
}

constexpr MessagesLanguage kGerman = MessagesLanguage::German;
constexpr MessagesLanguage kEnglish = MessagesLanguage::English;

INSTANTIATE_TEST_SUITE_P(
    Locales, ChooseMessagesLanguageTest,
    testing::Values(
        LanguageCase{"German", "de_DE.UTF-8", "", kGerman},
        LanguageCase{"GermanSwiss", "de_CH.UTF-8", "", kGerman},
        LanguageCase{"GermanLatin9WithModifier", "de_DE@euro", "", kGerman},
        LanguageCase{"English", "en_US.UTF-8", "", kEnglish},
        LanguageCase{"BritishEnglish", "en_GB", "", kEnglish},
        LanguageCase{"FrenchHasNoCatalogueAndGetsEnglish", "fr_FR.UTF-8", "", kEnglish},
        LanguageCase{"CLocale", "C", "", kGerman}, LanguageCase{"Posix", "POSIX", "", kGerman},
        LanguageCase{"CUtf8", "C.UTF-8", "", kGerman},
        LanguageCase{"EmptyLocaleName", "", "", kGerman},
        // gettext reads no LANGUAGE in the C locale, and neither do we.
        LanguageCase{"CLocaleIgnoresLanguage", "C.UTF-8", "en", kGerman},
        LanguageCase{"LanguageOverridesTheLocale", "de_DE.UTF-8", "en_GB:de", kEnglish},
        LanguageCase{"GermanFirstInLanguageWithEnglishAfter", "en_US.UTF-8", "de_DE:en", kGerman},
        LanguageCase{"LanguageSkipsLanguagesWithoutCatalogue", "en_US.UTF-8", "fr:nl:de", kGerman},
        LanguageCase{"LanguageOfOnlyOtherLanguages", "de_DE.UTF-8", "fr:nl", kEnglish},
        LanguageCase{"CInLanguageStopsTheSearch", "en_US.UTF-8", "fr:C:en", kGerman},
        LanguageCase{"EmptyEntriesArePassedOver", "de_DE.UTF-8", "::en:", kEnglish}),
    [](const testing::TestParamInfo<LanguageCase>& paramInfo) {
      return std::string(paramInfo.param.name);
    });

// The conversions of a catalogue's text must fit the values: a text that
// does not fit is never filled in, the German text is used instead.
TEST(FormatMessageTest, FillsInTheTranslationOrFallsBackToTheSourceText) {
  const auto format = [](const char* translated, const char* source) {
    const std::string value = "x";
    const absl::FormatArg args[] = {absl::FormatArg(value), absl::FormatArg(7)};
    return internal::FormatMessage(translated, source, args);
  };
  EXPECT_EQ(format("%s has %d", "%s hat %d"), "x has 7");
  EXPECT_EQ(format("%2$d for %1$s", "%s hat %d"), "7 for x");
  EXPECT_EQ(format("%d has %s", "%s hat %d"), "x hat 7");         // the conversions swapped
  EXPECT_EQ(format("%s has %d %s", "%s hat %d"), "x hat 7");      // one value too many asked for
  EXPECT_EQ(format("%s has %n", "%s hat %d"), "x hat 7");         // a conversion that writes
  EXPECT_EQ(format("%s has %d", "%s hat %d und %s"), "x has 7");  // the source is not the guard
}

TEST(TranslateTest, GermanBeforeAnyCatalogueIsOpened) {
  ASSERT_EQ(CurrentMessagesLanguage(), MessagesLanguage::German);
  EXPECT_STREQ(Translate("nicht genug Speicher"), "nicht genug Speicher");
  EXPECT_STREQ(TranslatePlural("%d Datei", "%d Dateien", 1), "%d Datei");
  EXPECT_STREQ(TranslatePlural("%d Datei", "%d Dateien", 2), "%d Dateien");
  // File names keep their bytes, also those that are not UTF-8.
  const std::u16string name = DecodeFileName("a\xFF\xC3\xA4");
  EXPECT_EQ(TranslateFormatText("Datei \"%s\" fehlt", name), u"Datei \"" + name + u"\" fehlt");
  EXPECT_EQ(EncodeFileName(TranslateFormatText("Datei \"%s\" fehlt", name)),
            "Datei \"a\xFF\xC3\xA4\" fehlt");
}

}  // namespace
}  // namespace scanroll::platform
