// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a local date-time by a pattern of the regional short date or long
// time format. The pattern is taken apart once; applying it then costs no
// locale or strftime call.
//
// A strftime-style pattern (Linux) knows %d %e %m %Y %y %C %H %k %I %l %M %S
// %p %a %A %b %h %B %j %u %w %z %T %D %F %R %r %x %X %n %t %%, with the flags
// "-", "_" and "0"; anything else is handed to strftime.
//
// A Windows picture knows d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH,
// m mm s ss, t tt and text in single quotes ('' is a quote); the era (g, gg)
// writes nothing, and every other character stands for itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"

namespace scanroll::platform {

class DateTimePattern {
 public:
  DateTimePattern() = default;
  // `formats` gives the syntax of `pattern`, the names and what %r, %x and
  // %X stand for.
  DateTimePattern(std::u16string_view pattern, const RegionalFormats& formats);
  // `first`, the text `between`, then `second`, as one pattern (the date
  // and the time of a time stamp: one pass, one quick form).
  DateTimePattern(const DateTimePattern& first, std::u16string_view between,
                  const DateTimePattern& second);

  void AppendTo(std::u16string& out, const LocalDateTime& time) const;
  std::u16string Format(const LocalDateTime& time) const;

  // At most how many units the text of any time has, or kUnbounded for a
  // pattern with a conversion left to strftime.
  static constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);
  std::size_t MaxLength() const { return maxLength_; }
  // Writes the text of `time` at `at`, which has room for MaxLength() units
  // (a bounded pattern only); returns the end of the text. A listing writes
  // its time stamps this way into a line's fields, with no append per number.
  char16_t* WriteTo(char16_t* at, const LocalDateTime& time) const;

 private:
  enum class Field : std::uint8_t {
    Literal,
    Day,
    Month,
    Year,
    YearOfCentury,
    Century,
    Hour,
    Hour12,
    Minute,
    Second,
    DayOfYear,
    WeekdayFromMonday,
    WeekdayFromSunday,
    AmPm,
    AmPmInitial,  // the first character of the AM/PM text ("t")
    ShortDayName,
    LongDayName,
    ShortMonthName,
    LongMonthName,
    UtcOffset,
    Strftime,  // `text` holds the conversion for strftime
  };
  struct Token {
    Field field = Field::Literal;
    char16_t pad = u'0';  // u'\0': no padding
    int width = 0;
    std::u16string text;
    std::size_t maxLength = 0;  // of what the token writes (not for Strftime)
    // The field of the time that a number writes as it stands (day, month,
    // year, hour, minute, second), for the quick way of WriteTo; else null.
    int LocalDateTime::*value = nullptr;
  };

  static bool WritesName(Field field);
  // The lengths and the quick form, once the tokens are complete.
  void Prepare();
  static int LocalDateTime::*ValueOf(Field field);
  void Parse(std::u16string_view pattern, const RegionalFormats& formats, int depth);
  void ParsePicture(std::u16string_view picture);
  void AddLiteral(std::u16string_view text);
  void AppendByStrftime(std::u16string& out, const Token& token, const LocalDateTime& time) const;
  std::size_t MaxLengthOf(const Token& token) const;
  char16_t* WriteToken(char16_t* at, const Token& token, const LocalDateTime& time) const;

  // The quick form of a pattern of fixed width (as "%d.%m.%Y", "%H:%M:%S",
  // "dd.MM.yyyy", "%I:%M:%S %p"): its text with the literals in place, copied
  // whole, and where each pair of digits goes. Used for the times whose year
  // has four digits and whose other numbers two at most.
  enum class Pair : std::uint8_t { Day, Month, Hour, Minute, Second, Hour12, Century, OfCentury };
  struct PairSlot {
    std::uint8_t at;
    Pair pair;
  };
  static constexpr std::size_t kFixedRoom = 32;
  static constexpr std::size_t kNoAmPm = static_cast<std::size_t>(-1);
  void MakeFixedForm();
  static bool FitsFixedForm(const LocalDateTime& time);
  char16_t* WriteFixed(char16_t* at, const LocalDateTime& time) const;

  std::vector<Token> tokens_;
  std::size_t maxLength_ = 0;
  std::size_t fixedLength_ = 0;  // 0: no quick form
  std::array<char16_t, kFixedRoom> fixedText_{};
  std::array<PairSlot, kFixedRoom / 2> pairs_{};
  std::size_t pairCount_ = 0;
  std::size_t amPmAt_ = kNoAmPm;
  // The names, copied only for a pattern that writes any.
  std::shared_ptr<const RegionalFormats> names_;
};

}  // namespace scanroll::platform
