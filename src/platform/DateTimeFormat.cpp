// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DateTimeFormat.h"

#include <time.h>

#include <cstring>

#include "platform/TextCodec.h"

namespace scanroll::platform {
namespace {

void AppendNumber(std::u16string& out, std::int64_t value, int width, char16_t pad) {
  // Written from the end of the buffer backwards, then appended at once:
  // each time stamp of a listing has half a dozen of them.
  char16_t digits[24];
  char16_t* const end = digits + std::size(digits);
  char16_t* first = end;
  const bool negative = value < 0;
  const auto bits = static_cast<std::uint64_t>(value);
  std::uint64_t v = negative ? 0 - bits : bits;
  do {
    *--first = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) *--first = u'-';
  const auto n = static_cast<int>(end - first);
  if (pad != u'\0' && width > n) out.append(static_cast<std::size_t>(width - n), pad);
  out.append(first, static_cast<std::size_t>(n));
}

// A name of the table, or nothing for a value outside it.
template <std::size_t N>
const std::u16string& NameAt(const std::array<std::u16string, N>& names, int index) {
  static const std::u16string none;
  if (index < 0 || static_cast<std::size_t>(index) >= N) return none;
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

DateTimePattern::DateTimePattern(std::u16string_view pattern, const RegionalFormats& formats) {
  if (formats.pictureSyntax == PictureSyntax::Windows) {
    ParsePicture(pattern);
  } else {
    Parse(pattern, formats, 0);
  }
  for (const Token& token : tokens_) {
    if (WritesName(token.field)) {
      names_ = std::make_shared<const RegionalFormats>(formats);
      break;
    }
  }
}

bool DateTimePattern::WritesName(Field field) {
  switch (field) {
    case Field::AmPm:
    case Field::AmPmInitial:
    case Field::ShortDayName:
    case Field::LongDayName:
    case Field::ShortMonthName:
    case Field::LongMonthName:
      return true;
    default:
      return false;
  }
}

void DateTimePattern::AddLiteral(std::u16string_view text) {
  if (text.empty()) return;
  if (tokens_.empty() || tokens_.back().field != Field::Literal) tokens_.push_back(Token{});
  tokens_.back().text.append(text);
}

void DateTimePattern::Parse(std::u16string_view pattern, const RegionalFormats& formats,
                            int depth) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t percent = pattern.find(u'%', i);
    if (percent == std::u16string_view::npos) {
      AddLiteral(pattern.substr(i));
      return;
    }
    AddLiteral(pattern.substr(i, percent - i));
    // %[flags][width][E|O]conversion
    std::size_t k = percent + 1;
    char16_t flag = u'\0';
    bool plain = true;  // nothing that only strftime can do
    while (k < pattern.size() &&
           std::u16string_view(u"-_0^#").find(pattern[k]) != std::u16string_view::npos) {
      if (pattern[k] == u'^' || pattern[k] == u'#' || (flag != u'\0' && flag != pattern[k]))
        plain = false;
      flag = pattern[k++];
    }
    while (k < pattern.size() && pattern[k] >= u'0' && pattern[k] <= u'9') {
      plain = false;
      ++k;
    }
    if (k < pattern.size() && (pattern[k] == u'E' || pattern[k] == u'O')) {  // one at most
      plain = false;
      ++k;
    }
    if (k >= pattern.size()) {  // a pattern cut short after "%"
      if (plain) {
        AddLiteral(pattern.substr(percent));
      } else {  // a width, too: strftime pads even the rest it cannot convert
        tokens_.push_back(
            Token{Field::Strftime, u'\0', 0, std::u16string(pattern.substr(percent))});
      }
      return;
    }
    const char16_t conversion = pattern[k];
    const std::u16string_view directive = pattern.substr(percent, k + 1 - percent);
    i = k + 1;

    const auto number = [&](Field field, int width, char16_t pad) {
      if (flag == u'-') pad = u'\0';
      if (flag == u'_') pad = u' ';
      if (flag == u'0') pad = u'0';
      tokens_.push_back(Token{field, pad, width, {}});
    };
    // A field without width or padding: a name, the AM/PM marker, the offset.
    const auto named = [&](Field field) { tokens_.push_back(Token{field, u'\0', 0, {}}); };
    // The directive as it stands, left to strftime.
    const auto asStrftime = [&] {
      tokens_.push_back(Token{Field::Strftime, u'\0', 0, std::u16string(directive)});
    };
    const auto composite = [&](std::u16string_view expansion) {
      if (flag == u'\0' && depth < 3) {
        Parse(expansion, formats, depth + 1);
      } else {
        asStrftime();
      }
    };
    if (!plain) {
      asStrftime();
      continue;
    }
    switch (conversion) {
      case u'd':
        number(Field::Day, 2, u'0');
        break;
      case u'e':
        number(Field::Day, 2, u' ');
        break;
      case u'm':
        number(Field::Month, 2, u'0');
        break;
      case u'Y':
        number(Field::Year, 0, u'\0');
        break;
      case u'y':
        number(Field::YearOfCentury, 2, u'0');
        break;
      case u'C':
        number(Field::Century, 0, u'\0');
        break;
      case u'H':
        number(Field::Hour, 2, u'0');
        break;
      case u'k':
        number(Field::Hour, 2, u' ');
        break;
      case u'I':
        number(Field::Hour12, 2, u'0');
        break;
      case u'l':
        number(Field::Hour12, 2, u' ');
        break;
      case u'M':
        number(Field::Minute, 2, u'0');
        break;
      case u'S':
        number(Field::Second, 2, u'0');
        break;
      case u'j':
        number(Field::DayOfYear, 3, u'0');
        break;
      case u'u':
        number(Field::WeekdayFromMonday, 1, u'0');
        break;
      case u'w':
        number(Field::WeekdayFromSunday, 1, u'0');
        break;
      case u'p':
        named(Field::AmPm);
        break;
      case u'a':
        named(Field::ShortDayName);
        break;
      case u'A':
        named(Field::LongDayName);
        break;
      case u'b':
      case u'h':
        named(Field::ShortMonthName);
        break;
      case u'B':
        named(Field::LongMonthName);
        break;
      case u'z':
        named(Field::UtcOffset);
        break;
      case u'T':
        composite(u"%H:%M:%S");
        break;
      case u'D':
        composite(u"%m/%d/%y");
        break;
      case u'F':
        composite(u"%Y-%m-%d");
        break;
      case u'R':
        composite(u"%H:%M");
        break;
      case u'r':
        composite(formats.amPmTimeFormat);
        break;
      case u'x':
        composite(formats.shortDateFormat);
        break;
      case u'X':
        composite(formats.longTimeFormat);
        break;
      case u'n':
        AddLiteral(u"\n");
        break;
      case u't':
        AddLiteral(u"\t");
        break;
      case u'%':
        AddLiteral(u"%");
        break;
      default:
        if (conversion < 0x80) {
          asStrftime();
        } else {
          AddLiteral(directive);  // no conversion at all
        }
        break;
    }
  }
}

void DateTimePattern::ParsePicture(std::u16string_view picture) {
  std::size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      // Quoted text up to the next lone quote; a doubled quote is a quote.
      std::size_t k = i + 1;
      if (k < picture.size() && picture[k] == u'\'') {
        AddLiteral(u"'");
        i = k + 1;
        continue;
      }
      std::u16string text;
      while (k < picture.size()) {
        if (picture[k] == u'\'') {
          if (k + 1 < picture.size() && picture[k + 1] == u'\'') {
            text += u'\'';
            k += 2;
            continue;
          }
          break;
        }
        text += picture[k++];
      }
      AddLiteral(text);
      i = k + 1;  // past the closing quote (or the end of an unclosed one)
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    const auto number = [&](Field field, int width) {
      tokens_.push_back(Token{field, width > 1 ? u'0' : u'\0', width, {}});
    };
    const auto named = [&](Field field) { tokens_.push_back(Token{field, u'\0', 0, {}}); };
    const int n = static_cast<int>(run < 4 ? run : 4);
    switch (c) {
      case u'd':
        if (n <= 2) {
          number(Field::Day, n);
        } else {
          named(n == 3 ? Field::ShortDayName : Field::LongDayName);
        }
        break;
      case u'M':
        if (n <= 2) {
          number(Field::Month, n);
        } else {
          named(n == 3 ? Field::ShortMonthName : Field::LongMonthName);
        }
        break;
      case u'y':
        if (n <= 2) {
          number(Field::YearOfCentury, n);
        } else {
          number(Field::Year, 4);
        }
        break;
      case u'h':
        number(Field::Hour12, n > 1 ? 2 : 1);
        break;
      case u'H':
        number(Field::Hour, n > 1 ? 2 : 1);
        break;
      case u'm':
        number(Field::Minute, n > 1 ? 2 : 1);
        break;
      case u's':
        number(Field::Second, n > 1 ? 2 : 1);
        break;
      case u't':
        named(n == 1 ? Field::AmPmInitial : Field::AmPm);
        break;
      case u'g':
        break;  // the era: German pictures have none, and "n. Chr." is no help
      default:
        AddLiteral(picture.substr(i, run));
        break;
    }
    i += run;
  }
}

void DateTimePattern::AppendTo(std::u16string& out, const LocalDateTime& time) const {
  for (const Token& token : tokens_) {
    const auto number = [&](std::int64_t value) {
      AppendNumber(out, value, token.width, token.pad);
    };
    switch (token.field) {
      case Field::Literal:
        out += token.text;
        break;
      case Field::Day:
        number(time.day);
        break;
      case Field::Month:
        number(time.month);
        break;
      case Field::Year:
        number(time.year);
        break;
      case Field::YearOfCentury:
        number(time.year % 100);
        break;
      case Field::Century:
        number(time.year / 100);
        break;
      case Field::Hour:
        number(time.hour);
        break;
      case Field::Hour12:
        number(time.hour % 12 == 0 ? 12 : time.hour % 12);
        break;
      case Field::Minute:
        number(time.minute);
        break;
      case Field::Second:
        number(time.second);
        break;
      case Field::DayOfYear:
        number(DaysFromCivil(time.year, time.month, time.day) - DaysFromCivil(time.year, 1, 1) + 1);
        break;
      case Field::WeekdayFromMonday:
        number(time.dayOfWeek == 0 ? 7 : time.dayOfWeek);
        break;
      case Field::WeekdayFromSunday:
        number(time.dayOfWeek);
        break;
      case Field::AmPm:
        out += time.hour < 12 ? names_->amText : names_->pmText;
        break;
      case Field::AmPmInitial: {
        const std::u16string& text = time.hour < 12 ? names_->amText : names_->pmText;
        if (!text.empty()) out += text.front();
        break;
      }
      case Field::ShortDayName:
        out += NameAt(names_->shortDayNames, time.dayOfWeek);
        break;
      case Field::LongDayName:
        out += NameAt(names_->longDayNames, time.dayOfWeek);
        break;
      case Field::ShortMonthName:
        out += NameAt(names_->shortMonthNames, time.month - 1);
        break;
      case Field::LongMonthName:
        out += NameAt(names_->longMonthNames, time.month - 1);
        break;
      case Field::UtcOffset: {
        const int minutes = (time.utcOffset < 0 ? -time.utcOffset : time.utcOffset) / 60;
        out += time.utcOffset < 0 ? u'-' : u'+';
        AppendNumber(out, minutes / 60 * 100 + minutes % 60, 4, u'0');
        break;
      }
      case Field::Strftime:
        AppendByStrftime(out, token, time);
        break;
    }
  }
}

std::u16string DateTimePattern::Format(const LocalDateTime& time) const {
  std::u16string out;
  AppendTo(out, time);
  return out;
}

void DateTimePattern::AppendByStrftime(std::u16string& out, const Token& token,
                                       const LocalDateTime& time) const {
  std::string directive;
  for (char16_t c : token.text) directive += static_cast<char>(c);  // ASCII: "%", flags, a letter
  struct tm parts {};
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  parts.tm_hour = time.hour;
  parts.tm_min = time.minute;
  parts.tm_sec = time.second;
  parts.tm_wday = time.dayOfWeek;
  parts.tm_yday = static_cast<int>(DaysFromCivil(time.year, time.month, time.day) -
                                   DaysFromCivil(time.year, 1, 1));
  parts.tm_isdst = -1;
#ifndef _WIN32
  parts.tm_gmtoff = time.utcOffset;  // Windows' struct tm has no offset
#endif
  char buffer[256];
  const std::size_t n = strftime(buffer, sizeof buffer, directive.c_str(), &parts);
  out += TextCodec::System().Decode(std::string_view(buffer, n));
}

}  // namespace scanroll::platform
