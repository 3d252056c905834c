// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "listing/ExportFields.h"
#include "listing/JsonLinesListing.h"
#include "platform/Collator.h"
#include "support/ScopedTimeZone.h"

namespace scanroll::listing {
namespace {

// Checks how a listing becomes JSON Lines, from one string up to a whole listing. A table of
// strings fixes the escaping first. The time tests then turn seconds into local time in a chosen
// zone and compare the form with offset to the plain one. The listing tests fill an entry list,
// run the writer with a sink that joins its pieces, and compare the bytes. They build on the time
// fixture, because the expected "mtime" values are Berlin times.
struct StringCase {
  const char* name;
  std::u16string text;
  std::string json;
  // GoogleTest finds this overload by argument-dependent lookup, so a failure shows the case's
  // name instead of a dump of its members.
  friend void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
};

class JsonStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(JsonStringTest, EscapesWhatJsonMustAndKeepsTheRestAsUtf8) {
  std::string out;
  AppendJsonString(out, GetParam().text);
  EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonStringTest,
    testing::Values(StringCase{"Plain", u"a.txt", "\"a.txt\""}, StringCase{"Empty", u"", "\"\""},
                    StringCase{"QuoteAndBackslash", u"a\"b\\c", "\"a\\\"b\\\\c\""},
                    StringCase{"LineBreaksAndTab", u"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
                    StringCase{"OtherControls", u"\x01\x1F\x7F", "\"\\u0001\\u001f\x7F\""},
                    StringCase{"Umlaut", u"M\u00E4rz", "\"M\xC3\xA4rz\""},
                    StringCase{"SurrogatePair", u"\U0001F600.png", "\"\xF0\x9F\x98\x80.png\""},
                    // Bytes that were not UTF-8 (E9, FF) as escapes of their lone surrogates.
                    StringCase{"BytesNotUtf8", u"caf\xDCE9\xDCFF", "\"caf\\udce9\\udcff\""},
                    StringCase{"LoneHighSurrogate", u"a\xD83D", "\"a\\ud83d\""},
                    StringCase{"LoneLowSurrogateAfterAPair", u"\U0001F600\xDE00\u00E4\"",
                               "\"\xF0\x9F\x98\x80\\ude00\xC3\xA4\\\"\""},
                    StringCase{"SlashAsItIs", u"/daten/x", "\"/daten/x\""}),
    [](const testing::TestParamInfo<StringCase>& paramInfo) { return paramInfo.param.name; });

// The zone is a member of the base fixture, so it is set before a derived fixture's members are
// built and before the test body makes a converter.
class ZoneTime : public testing::Test {
 protected:
  void SetZone(const char* zone) { zone_.Set(zone); }
  testsupport::ScopedTimeZone zone_{"Europe/Berlin"};
};

TEST_F(ZoneTime, IsoTimesCarryTheOffsetOfTheirOwnDate) {
  SetZone("Europe/Berlin");
  platform::LocalTimeConverter clock;
  // Gives both time forms for one instant, joined by a slash. The conversion is checked with
  // EXPECT_TRUE because ASSERT_TRUE needs a function that returns void, and this lambda returns
  // the text.
  const auto iso = [&](std::int64_t seconds) {
    platform::LocalDateTime local;
    EXPECT_TRUE(clock.ToLocal(platform::FileTime{seconds, 0}, local));
    std::string out;
    AppendIsoTimeWithOffset(out, local);
    out += " / ";
    AppendLocalIsoTime(out, local);
    return out;
  };
  // 1720942205 is 07:30:05 UTC, and summer time adds two hours. The next instant is 17:05:09 UTC
  // in winter, with one hour added. An offset taken from today's date instead of the instant's own
  // would fail one of the two.
  EXPECT_EQ(iso(1720942205), "2024-07-14T09:30:05+02:00 / 2024-07-14 09:30:05");
  EXPECT_EQ(iso(1703437509), "2023-12-24T18:05:09+01:00 / 2023-12-24 18:05:09");
#ifndef _WIN32
  // Local mean time, 0:53:28 ahead of UTC: no offset of whole minutes.
  EXPECT_EQ(iso(-2524521600), "1890-01-01T00:00:00Z / 1890-01-01 00:53:28");
#else
  // Windows carries no zone history before its rules: 1890 has CET.
  EXPECT_EQ(iso(-2524521600), "1890-01-01T01:00:00+01:00 / 1890-01-01 01:00:00");
#endif
}

TEST_F(ZoneTime, IsoTimesCarryAnOffsetOfHalfAnHour) {
  // Where the zone cannot be set the test is skipped, since the expected text holds only for
  // Newfoundland.
  if (!zone_.Set("America/St_Johns")) GTEST_SKIP() << "the test run's zone alone (Windows)";
  platform::LocalTimeConverter newfoundland;
  platform::LocalDateTime local;
  ASSERT_TRUE(newfoundland.ToLocal(platform::FileTime{1703437509, 0}, local));
  std::string out;
  AppendIsoTimeWithOffset(out, local);
  // 17:05:09 UTC less three and a half hours is 13:35:09. The sign stands once, before the hours,
  // and covers the minutes too.
  EXPECT_EQ(out, "2023-12-24T13:35:09-03:30");
}

class JsonLinesListingTest : public ZoneTime {
 protected:
  JsonLinesListingTest() : list_(platform::Collator::ForLocale("de_DE")) {}
  // Joins the pieces in the order they arrive, so the tests do not depend on where the writer cuts
  // its output.
  std::string Json(const LayoutOptions& options, int jobs = 1) {
    std::string bytes;
    EXPECT_TRUE(WriteJsonLinesListing(list_, options, jobs, [&](std::string_view piece) {
      bytes += piece;
      return true;
    }));
    return bytes;
  }
  EntryList list_;
};

TEST_F(JsonLinesListingTest, OneObjectPerFileWithTheColumnsSwitchedOn) {
  const ListedFolder* d = list_.AddFolder(u"/daten", 1, 0);
  list_.Add(u"/daten a.txt", d,
            FileDetails{u"a.txt", 12, kArchiveAttribute, platform::FileTime{1720942205, 0}});
  // This time is the first second of the year 10000 in UTC. It has no local form here, so the
  // object keeps its "mtime" key with null instead of dropping the column.
  list_.Add(u"/daten caf\xDCE9", d,
            FileDetails{u"caf\xDCE9", 0, kHiddenAttribute, platform::FileTime{253402300800, 0}});
  LayoutOptions o;
  o.size.shown = o.date.shown = o.attributes.shown = true;
  o.totals = true;  // never objects
  EXPECT_EQ(Json(o),
            "{\"folder\": \"/daten\", \"name\": \"a.txt\", \"size\": 12, "
            "\"mtime\": \"2024-07-14T09:30:05+02:00\", \"attributes\": \"-a--\"}\n"
            "{\"folder\": \"/daten\", \"name\": \"caf\\udce9\", \"size\": 0, "
            "\"mtime\": null, \"attributes\": \"--h-\"}\n");
  LayoutOptions names;
  // Folder and name identify the object, so switching the name column off does not remove the
  // name. Size, date and attributes are off by default and therefore absent.
  names.name.shown = false;
  EXPECT_EQ(Json(names),
            "{\"folder\": \"/daten\", \"name\": \"a.txt\"}\n"
            "{\"folder\": \"/daten\", \"name\": \"caf\\udce9\"}\n");
}

// Names are written from their own bytes where none needs an escape: every
// kind of name gives the string that its text gives.
TEST_F(JsonLinesListingTest, NamesAreTheStringsOfTheirText) {
  // The last three names stand for bytes that UTF-8 forbids: an overlong form, an encoded
  // surrogate and a four-byte sequence cut off after three. Each byte must come out as its own
  // escape.
  const std::u16string names[] = {
      u"plain.txt",    u"M\u00E4rz \u00DF.txt", u"\U0001F600",         u"sag \"hi\"",
      u"back\\slash",  u"neu\nzeile",           u"\x01ctl\x7F",        u"caf\xDCE9",
      u"\xDCC0\xDCAF", u"\xDCED\xDCA0\xDC80",   u"x\xDCF0\xDC9F\xDC98"};
  const ListedFolder* d = list_.AddFolder(u"/d", 1, 0);
  for (const std::u16string& name : names) list_.Add(u"/d " + name, d, FileDetails{name, 1, 0, {}});
  const std::string json = Json(LayoutOptions{});
  // Each object is searched for instead of comparing the whole output, so the test does not depend
  // on the order in which the collation puts these names.
  for (const std::u16string& name : names) {
    std::string object = "{\"folder\": \"/d\", \"name\": ";
    AppendJsonString(object, name);
    object += "}\n";
    EXPECT_NE(json.find(object), std::string::npos) << testing::PrintToString(object);
  }
}

TEST_F(JsonLinesListingTest, FoldersOnlyHoldsTheFolderAlone) {
  list_.Add(u"/d", list_.AddFolder(u"/d", 1, 0), FileDetails{});
  LayoutOptions o;
  o.foldersOnly = true;
  // The size column is switched on to show that folders-only output ignores it.
  o.size.shown = true;
  EXPECT_EQ(Json(o), "{\"folder\": \"/d\"}\n");
}

TEST_F(JsonLinesListingTest, AnEmptyListingIsNoBytes) {
  // Even with four jobs the sink is called exactly once, with an empty piece, so a caller sees one
  // call for an empty listing too.
  int pieces = 0;
  EXPECT_TRUE(WriteJsonLinesListing(list_, LayoutOptions{}, 4, [&](std::string_view piece) {
    EXPECT_TRUE(piece.empty());
    ++pieces;
    return true;
  }));
  EXPECT_EQ(pieces, 1);
}

TEST_F(JsonLinesListingTest, ManyObjectsOnSeveralThreadsGiveTheSameBytes) {
  const ListedFolder* d = list_.AddFolder(u"/d", 1, 0);
  for (int i = 0; i < 9000; ++i) {
    // The letter from i % 26 and the run of i / 26 "z" together make each name unique. The lengths
    // vary widely, up to 346 "z", so the objects differ much in size.
    const std::u16string name = u"n" + std::u16string(static_cast<std::size_t>(i % 11), u'x') +
                                static_cast<char16_t>(u'a' + i % 26) +
                                std::u16string(static_cast<std::size_t>(i / 26), u'z');
    list_.Add(u"/d " + name, d, FileDetails{name, i, 0, platform::FileTime{1720942205 + i, 0}});
  }
  LayoutOptions o;
  o.date.shown = true;
  EXPECT_EQ(Json(o, 4), Json(o, 1));
}

}  // namespace
}  // namespace scanroll::listing
