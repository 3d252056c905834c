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

  void AppendTo(std::u16string& out, const LocalDateTime& time) const;
  std::u16string Format(const LocalDateTime& time) const;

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
  };

  static bool WritesName(Field field);
  void Parse(std::u16string_view pattern, const RegionalFormats& formats, int depth);
  void ParsePicture(std::u16string_view picture);
  void AddLiteral(std::u16string_view text);
  void AppendByStrftime(std::u16string& out, const Token& token, const LocalDateTime& time) const;

  std::vector<Token> tokens_;
  // The names, copied only for a pattern that writes any.
  std::shared_ptr<const RegionalFormats> names_;
};

}  // namespace scanroll::platform
