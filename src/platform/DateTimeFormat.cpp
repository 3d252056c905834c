// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DateTimeFormat.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "platform/DecimalDigits.h"
#include "platform/TextCodec.h"

namespace scanroll::platform {
namespace {

// Room for any number a token writes: 19 digits and a sign, or the
// token's width of padding (4 at most) in front of fewer.
constexpr std::size_t kNumberRoom = 20;

// `value` padded in front with `pad` up to `width` (no padding for u'\0').
char16_t* WriteNumber(char16_t* at, std::int64_t value, int width, char16_t pad) {
  // Counts the digits first, because they are written backwards from the end: 7 with width 2 and
  // pad '0' has n = 1, gets one '0' in front and ends after "07". A value longer than `width` is
  // written in full. The caller provides the room; nothing is checked here.
  const bool negative = value < 0;
  const auto bits = static_cast<std::uint64_t>(value);
  // Negated as an unsigned number, since negating the smallest int64_t as a signed one would
  // overflow.
  const std::uint64_t v = negative ? 0 - bits : bits;
  const int n = DecimalDigitCount(v) + (negative ? 1 : 0);
  if (pad != u'\0') {
    for (int i = n; i < width; ++i) *at++ = pad;
  }
  char16_t* const end = at + n;
  char16_t* first = WriteDigitsBackwards(end, v);
  if (negative) *--first = u'-';
  return end;
}

char16_t* WriteText(char16_t* at, std::u16string_view text) {
  return std::copy(text.begin(), text.end(), at);
}

// The same as WriteNumber for 0 <= value < 100 and a width of at most 2, or
// 1000 <= value < 10000 and a width of at most 4 (every day, month, hour,
// minute and second of a converted time, and its year from 1000 on); false
// for any other.
bool WriteSmallNumber(char16_t*& at, int value, int width, char16_t pad) {
  // A negative value becomes a huge unsigned one and fails both range tests, so it ends in the
  // false return like any other unsuitable value. In that case `at` has not moved, and WriteTo can
  // pass the same position on to WriteToken.
  const auto v = static_cast<unsigned>(value);
  if (v < 100 && width <= 2) {
    if (v >= 10) {
      // kDigitPairs is indexed by twice the number, two characters for each: 42 reads the entries
      // 84 and 85.
      at[0] = kDigitPairs[2 * v];
      at[1] = kDigitPairs[2 * v + 1];
      at += 2;
    } else {
      if (pad != u'\0' && width == 2) *at++ = pad;
      *at++ = static_cast<char16_t>(u'0' + v);
    }
    return true;
  }
  // Four digits already fill a width of up to 4, so `pad` plays no part. 2024 splits into 20 and
  // 24, each copied as a pair.
  if (v >= 1000 && v < 10000 && width <= 4) {
    const unsigned high = v / 100, low = v % 100;
    at[0] = kDigitPairs[2 * high];
    at[1] = kDigitPairs[2 * high + 1];
    at[2] = kDigitPairs[2 * low];
    at[3] = kDigitPairs[2 * low + 1];
    at += 4;
    return true;
  }
  return false;
}

// A name of the table, or nothing for a value outside it.
template <std::size_t N>
const std::u16string& NameAt(const std::array<std::u16string, N>& names, int index) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::u16string none;
  if (index < 0 || static_cast<std::size_t>(index) >= N) return none;
  return names[static_cast<std::size_t>(index)];
}

}  // namespace

// Splits the pattern into tokens by the syntax that `formats` names, then derives the lengths and
// the quick form from them. names_ has to be set before Prepare, which reads the names to measure
// them.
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
  Prepare();
}

// Joins the token lists instead of parsing again. Only tokens and names are taken over; lengths
// and quick form belong to the whole pattern and are computed anew by Prepare. If both patterns
// carry names, those of `first` serve the result, so both should come from the same formats.
DateTimePattern::DateTimePattern(const DateTimePattern& first, std::u16string_view between,
                                 const DateTimePattern& second)
    : tokens_(first.tokens_), names_(first.names_ != nullptr ? first.names_ : second.names_) {
  AddLiteral(between);
  for (const Token& token : second.tokens_) {
    if (token.field == Field::Literal) {
      // Through AddLiteral, so that a literal at the start of `second` melts into `between` and
      // stays a single token.
      AddLiteral(token.text);
    } else {
      tokens_.push_back(token);
    }
  }
  Prepare();
}

// Must run after the last change to tokens_, as WriteTo and AppendTo rely on the values set here.
// A single strftime token makes the whole pattern unbounded, and the checks against kUnbounded
// keep later tokens from adding to that marker and wrapping it round to a small number.
void DateTimePattern::Prepare() {
  maxLength_ = 0;
  for (Token& token : tokens_) {
    token.value = ValueOf(token.field);
    if (token.field == Field::Strftime) {
      maxLength_ = kUnbounded;
    } else {
      token.maxLength = MaxLengthOf(token);
      if (maxLength_ != kUnbounded) maxLength_ += token.maxLength;
    }
  }
  if (maxLength_ != kUnbounded) MakeFixedForm();
}

// Lists just the fields whose number stands in LocalDateTime unchanged. Hour12, YearOfCentury and
// the others that need a calculation get null, which sends them to WriteToken.
int LocalDateTime::*DateTimePattern::ValueOf(Field field) {
  switch (field) {
    case Field::Day:
      return &LocalDateTime::day;
    case Field::Month:
      return &LocalDateTime::month;
    case Field::Year:
      return &LocalDateTime::year;
    case Field::Hour:
      return &LocalDateTime::hour;
    case Field::Minute:
      return &LocalDateTime::minute;
    case Field::Second:
      return &LocalDateTime::second;
    default:
      return nullptr;
  }
}

// Builds the text with "00" wherever a pair of digits goes and notes each position: "%d.%m.%Y"
// gives "00.00.0000" with pairs at 0, 3, 6 and 8. It works on locals and sets the members only at
// the end, so each early return leaves fixedLength_ at 0 and the pattern is written token by
// token.
void DateTimePattern::MakeFixedForm() {
  std::u16string text;
  std::vector<PairSlot> pairs;
  std::size_t amPmAt = kNoAmPm;
  const auto add = [&](Pair pair) {
    pairs.push_back(PairSlot{static_cast<std::uint8_t>(text.size()), pair});
    text += u"00";
  };
  for (const Token& token : tokens_) {
    // A field without zero padding, as "%e", "%-d" or "d", can change its width or needs a blank,
    // so it rules out the quick form.
    const bool twoDigits = token.width == 2 && token.pad == u'0';
    switch (token.field) {
      case Field::Literal:
        text += token.text;
        break;
      case Field::Day:
      case Field::Month:
      case Field::Hour:
      case Field::Minute:
      case Field::Second:
      case Field::Hour12:
      case Field::YearOfCentury:
        if (!twoDigits) return;
        add(token.field == Field::Day      ? Pair::Day
            : token.field == Field::Month  ? Pair::Month
            : token.field == Field::Hour   ? Pair::Hour
            : token.field == Field::Minute ? Pair::Minute
            : token.field == Field::Second ? Pair::Second
            : token.field == Field::Hour12 ? Pair::Hour12
                                           : Pair::OfCentury);
        break;
      case Field::Year:  // "%Y" or "yyyy": four digits from the year 1000 on
        if (!((token.width == 0 && token.pad == u'\0') || (token.width == 4 && token.pad == u'0')))
          return;
        // The year goes in as two pairs, 2024 as 20 and 24, which is why FitsFixedForm insists on
        // four digits.
        add(Pair::Century);
        add(Pair::OfCentury);
        break;
      case Field::AmPm:
        // The marker's place is fixed only if both texts are equally long; otherwise whatever
        // follows would shift between morning and afternoon. There is one amPmAt_, so a second
        // marker rules the form out as well.
        if (amPmAt != kNoAmPm || names_->amText.size() != names_->pmText.size()) return;
        amPmAt = text.size();
        text.append(names_->amText.size(), u' ');
        break;
      default:
        return;
    }
    // Checked after each token, which keeps the positions within the uint8_t of PairSlot. It also
    // bounds the pairs: each takes two units, so 32 units hold 16 at most, the size of pairs_.
    if (text.size() > kFixedRoom) return;
  }
  if (text.empty()) return;
  std::copy(text.begin(), text.end(), fixedText_.begin());
  std::copy(pairs.begin(), pairs.end(), pairs_.begin());
  pairCount_ = pairs.size();
  amPmAt_ = amPmAt;
  // A nonzero length is what switches WriteTo to the quick form.
  fixedLength_ = text.size();
  // WriteFixed copies the whole of fixedText_.
  maxLength_ = std::max(maxLength_, kFixedRoom);
}

bool DateTimePattern::FitsFixedForm(const LocalDateTime& time) {
  // Each of the other numbers below 64 (so two digits at most), at once: a
  // negative one sets the high bits. Any time that a converter gives fits.
  const auto others = static_cast<unsigned>(time.month) | static_cast<unsigned>(time.day) |
                      static_cast<unsigned>(time.hour) | static_cast<unsigned>(time.minute) |
                      static_cast<unsigned>(time.second);
  // The limits also keep WriteFixed inside its digit table: both halves of such a year lie between
  // 10 and 99, and the other numbers stay below 64.
  return time.year >= 1000 && time.year <= 9999 && others < 64;
}

// Copies the prepared text, then overwrites the placeholders. Call it only after FitsFixedForm has
// accepted the time. All of fixedText_ is copied whatever the pattern's length, so `at` needs
// kFixedRoom units even for a short text; the returned end counts just fixedLength_.
char16_t* DateTimePattern::WriteFixed(char16_t* at, const LocalDateTime& time) const {
  std::memcpy(at, fixedText_.data(), sizeof fixedText_);
  const auto year = static_cast<unsigned>(time.year);
  const auto hour = static_cast<unsigned>(time.hour);
  // In the order of Pair.
  const unsigned values[] = {static_cast<unsigned>(time.day),
                             static_cast<unsigned>(time.month),
                             hour,
                             static_cast<unsigned>(time.minute),
                             static_cast<unsigned>(time.second),
                             hour % 12 == 0 ? 12 : hour % 12,
                             year / 100,
                             year % 100};
  // A slot's Pair value is the index into `values`, so the enum and the array have to change
  // together. Hour 13 gives 1 for Hour12 and is written as "01"; hour 0 gives 12.
  for (std::size_t i = 0; i < pairCount_; ++i) {
    const PairSlot slot = pairs_[i];
    std::memcpy(at + slot.at, &kDigitPairs[2 * values[static_cast<std::size_t>(slot.pair)]],
                2 * sizeof(char16_t));
  }
  if (amPmAt_ != kNoAmPm) {
    // Either text covers the blanks exactly, as MakeFixedForm accepted only markers of equal
    // length.
    const std::u16string& text = hour < 12 ? names_->amText : names_->pmText;
    std::copy(text.begin(), text.end(), at + amPmAt_);
  }
  return at + fixedLength_;
}

// An upper bound for what WriteToken writes for this token. The callers size their buffers by it,
// so a field that comes to write more must be raised here too. Names are measured by the longest
// in their table, whatever the date.
std::size_t DateTimePattern::MaxLengthOf(const Token& token) const {
  const auto longest = [](const auto& names) {
    std::size_t n = 0;
    for (const std::u16string& name : names) n = std::max(n, name.size());
    return n;
  };
  switch (token.field) {
    case Field::Literal:
      return token.text.size();
    case Field::AmPm:
      return std::max(names_->amText.size(), names_->pmText.size());
    case Field::AmPmInitial:
      return 1;
    case Field::ShortDayName:
      return longest(names_->shortDayNames);
    case Field::LongDayName:
      return longest(names_->longDayNames);
    case Field::ShortMonthName:
      return longest(names_->shortMonthNames);
    case Field::LongMonthName:
      return longest(names_->longMonthNames);
    case Field::UtcOffset:
      // The sign is written separately, in front of the number.
      return 1 + kNumberRoom;
    case Field::Strftime:
      return 0;
    default:
      return std::max(kNumberRoom, static_cast<std::size_t>(token.width));
  }
}

// Has to name every field for which MaxLengthOf or WriteToken reads names_. The constructor copies
// the formats only if this returns true for some token, and names_ is null otherwise.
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
  // Adjacent pieces share one token, so "%%" between two words still gives a single literal to
  // copy. Empty text adds no token at all.
  if (tokens_.empty() || tokens_.back().field != Field::Literal) tokens_.push_back(Token{});
  tokens_.back().text.append(text);
}

// Appends tokens for `pattern`, calling itself for composites such as %T or %x. `depth` counts
// these nested calls and starts at 0. A directive is either turned into a field of its own or kept
// verbatim for strftime, which makes the pattern unbounded.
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
      // Case changes and two different flags together are left to strftime; the same flag repeated
      // is harmless.
      if (pattern[k] == u'^' || pattern[k] == u'#' || (flag != u'\0' && flag != pattern[k]))
        plain = false;
      flag = pattern[k++];
    }
    // A leading 0 was already taken as a flag, so "%05d" arrives here with flag '0' and the digit
    // 5. Any explicit width goes to strftime.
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
        // So "100%" keeps its percent sign as plain text.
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

    // The flag replaces the conversion's usual padding while the width stays: for day 5, "%d"
    // writes "05", "%-d" writes "5" and "%_d" writes a blank and "5".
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
      // The regional formats are data and could refer to themselves, say a short date format
      // containing %x. The depth limit ends such a chain by handing the directive to strftime. A
      // flagged composite goes there too, because the flag is not passed on to the parts.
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
        // Width 0 means no padding, so the year 800 is written as "800".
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
        // A conversion character outside ASCII stays in the text as it is, as AppendByStrftime
        // narrows each unit to a single byte.
        if (conversion < 0x80) {
          asStrftime();
        } else {
          AddLiteral(directive);  // no conversion at all
        }
        break;
    }
  }
}

// Reads the picture in runs of one repeated letter, whose length selects the form: "d" and "dd"
// are the day number, "ddd" and "dddd" its name. Letters are case-sensitive, M being the month and
// m the minute.
void DateTimePattern::ParsePicture(std::u16string_view picture) {
  std::size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      // Quoted text up to the next lone quote; a doubled quote is a quote.
      std::size_t k = i + 1;
      // Two quotes outside quoted text write one quote and open nothing.
      if (k < picture.size() && picture[k] == u'\'') {
        AddLiteral(u"'");
        i = k + 1;
        continue;
      }
      std::u16string text;
      while (k < picture.size()) {
        if (picture[k] == u'\'') {
          // Inside quotes a doubled quote is kept as one and the text goes on: 'o''clock' gives
          // o'clock.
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
    // A single letter writes the bare number, a double one pads with zeros: day 5 is "5" for "d"
    // and "05" for "dd".
    const auto number = [&](Field field, int width) {
      tokens_.push_back(Token{field, width > 1 ? u'0' : u'\0', width, {}});
    };
    const auto named = [&](Field field) { tokens_.push_back(Token{field, u'\0', 0, {}}); };
    // Longer runs count as four, so "ddddd" writes the long day name; `run` itself still moves `i`
    // past all of them.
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
          // Three letters or more give the full year, padded to four digits.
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

// The general way for a single token, with no limit on the values. `at` needs room for
// token.maxLength units, and the return value is the end of what was written.
char16_t* DateTimePattern::WriteToken(char16_t* at, const Token& token,
                                      const LocalDateTime& time) const {
  const auto number = [&](std::int64_t value) {
    return WriteNumber(at, value, token.width, token.pad);
  };
  switch (token.field) {
    case Field::Literal:
      return WriteText(at, token.text);
    case Field::Day:
      return number(time.day);
    case Field::Month:
      return number(time.month);
    case Field::Year:
      return number(time.year);
    case Field::YearOfCentury:
      return number(time.year % 100);
    case Field::Century:
      return number(time.year / 100);
    case Field::Hour:
      return number(time.hour);
    case Field::Hour12:
      // Hours 0 and 12 both become 12, and 13 becomes 1.
      return number(time.hour % 12 == 0 ? 12 : time.hour % 12);
    case Field::Minute:
      return number(time.minute);
    case Field::Second:
      return number(time.second);
    case Field::DayOfYear:
      // The distance from 1 January plus one, since that day itself counts as 1: 1 February is 31
      // days later and gives 32.
      return number(DaysFromCivil(time.year, time.month, time.day) -
                    DaysFromCivil(time.year, 1, 1) + 1);
    case Field::WeekdayFromMonday:
      // dayOfWeek counts from Sunday as 0, which this numbering places last, as 7.
      return number(time.dayOfWeek == 0 ? 7 : time.dayOfWeek);
    case Field::WeekdayFromSunday:
      return number(time.dayOfWeek);
    case Field::AmPm:
      return WriteText(at, time.hour < 12 ? names_->amText : names_->pmText);
    case Field::AmPmInitial: {
      const std::u16string& text = time.hour < 12 ? names_->amText : names_->pmText;
      if (!text.empty()) *at++ = text.front();
      return at;
    }
    case Field::ShortDayName:
      return WriteText(at, NameAt(names_->shortDayNames, time.dayOfWeek));
    case Field::LongDayName:
      return WriteText(at, NameAt(names_->longDayNames, time.dayOfWeek));
    case Field::ShortMonthName:
      // Months count from 1 but the table from 0. A month outside 1 to 12 writes nothing, because
      // NameAt checks the index.
      return WriteText(at, NameAt(names_->shortMonthNames, time.month - 1));
    case Field::LongMonthName:
      return WriteText(at, NameAt(names_->longMonthNames, time.month - 1));
    case Field::UtcOffset: {
      // The offset is in seconds and is written as hours and minutes side by side: 19800 is 330
      // minutes, 5 * 100 + 30 = 530, padded to "+0530". The sign comes first and separately, so
      // the padding zeros land behind it.
      const int minutes = (time.utcOffset < 0 ? -time.utcOffset : time.utcOffset) / 60;
      *at++ = time.utcOffset < 0 ? u'-' : u'+';
      return WriteNumber(at, minutes / 60 * 100 + minutes % 60, 4, u'0');
    }
    case Field::Strftime:
      break;  // not written into a buffer (AppendTo)
  }
  return at;
}

// Tries the fastest way first: the fixed form, then one-character literals and small numbers
// directly, and WriteToken for the rest. A time such as one in the year 999 merely drops to the
// slower ways. Strftime tokens write nothing here, hence the restriction to bounded patterns.
char16_t* DateTimePattern::WriteTo(char16_t* at, const LocalDateTime& time) const {
  if (fixedLength_ != 0 && FitsFixedForm(time)) return WriteFixed(at, time);
  for (const Token& token : tokens_) {
    if (token.field == Field::Literal && token.text.size() == 1) {  // ".", ":", "/", " "
      *at++ = token.text.front();
    } else if (token.value == nullptr ||
               !WriteSmallNumber(at, time.*token.value, token.width, token.pad)) {
      at = WriteToken(at, token, time);
    }
  }
  return at;
}

void DateTimePattern::AppendTo(std::u16string& out, const LocalDateTime& time) const {
  // Most patterns fit a buffer on the stack and are appended at once.
  constexpr std::size_t kRoom = 160;
  // kUnbounded is the largest size_t, so a pattern with a strftime token fails this test and takes
  // the loop below.
  if (maxLength_ <= kRoom) {
    char16_t buffer[kRoom];
    out.append(buffer, static_cast<std::size_t>(WriteTo(buffer, time) - buffer));
    return;
  }
  for (const Token& token : tokens_) {
    if (token.field == Field::Strftime) {
      AppendByStrftime(out, token, time);
      continue;
    }
    const std::size_t at = out.size();
    // Grows the string by the most the token can write, then cuts it back to the real end. The
    // position is kept as an index because growing may move the characters.
    out.resize(at + token.maxLength);
    const char16_t* end = WriteToken(out.data() + at, token, time);
    out.resize(static_cast<std::size_t>(end - out.data()));
  }
}

std::u16string DateTimePattern::Format(const LocalDateTime& time) const {
  std::u16string out;
  AppendTo(out, time);
  return out;
}

// Runs one directive through strftime and decodes the result from the system's character set.
// strftime reads the fields as given without normalizing them, so weekday and day of the year are
// filled in too.
void DateTimePattern::AppendByStrftime(std::u16string& out, const Token& token,
                                       const LocalDateTime& time) const {
  std::string directive;
  for (char16_t c : token.text) directive += static_cast<char>(c);  // ASCII: "%", flags, a letter
  struct tm parts {};
  // struct tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
  parts.tm_year = time.year - 1900;
  parts.tm_mon = time.month - 1;
  parts.tm_mday = time.day;
  parts.tm_hour = time.hour;
  parts.tm_min = time.minute;
  parts.tm_sec = time.second;
  parts.tm_wday = time.dayOfWeek;
  // Counted from 0 here, unlike the DayOfYear field, which adds one.
  parts.tm_yday = static_cast<int>(DaysFromCivil(time.year, time.month, time.day) -
                                   DaysFromCivil(time.year, 1, 1));
  parts.tm_isdst = -1;
#ifndef _WIN32
  parts.tm_gmtoff = time.utcOffset;  // Windows' struct tm has no offset
#endif
  char buffer[256];
  // strftime returns 0 when the text does not fit the buffer, whose contents are then unspecified;
  // the view of length `n` reads none of them.
  const std::size_t n = strftime(buffer, sizeof buffer, directive.c_str(), &parts);
  out += TextCodec::System().Decode(std::string_view(buffer, n));
}

}  // namespace scanroll::platform
