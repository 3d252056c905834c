#include "listing/ListingLayout.h"

#include <algorithm>

#include "listing/NumberUtils.h"
#include "platform/DateTimeFormat.h"
#include "util/StringUtils.h"

namespace scanroll {
namespace {

int HeldWidth(int width) { return std::clamp(width, 1, 99); }

// The options and formats of one layout run, prepared once for all its lines.
class EntryFormatter {
 public:
  EntryFormatter(const LayoutOptions& options, LayoutContext& context)
      : options_(options),
        context_(context),
        date_(context.Formats.ShortDateFormat, context.Formats),
        time_(context.Formats.LongTimeFormat, context.Formats),
        nameWidth_(HeldWidth(options.Name.Width) - 1),
        sizeWidth_(HeldWidth(options.Size.Width) - 1),
        dateWidth_(HeldWidth(options.Date.Width) - 1),
        attributeWidth_(HeldWidth(options.Attributes.Width)) {}

  void Append(std::u16string& line, const TSearchRec& info) {
    line += u"  ";
    if (options_.Name.Shown) {
      field_.assign(info.Name);
      field_ += u' ';
      StringUtils::AppendPadRight(line, field_, nameWidth_);
    }
    if (options_.Size.Shown) {
      field_ = SizeText(info.Size);
      field_ += u' ';
      StringUtils::AppendPadLeft(line, field_, sizeWidth_);
    }
    if (options_.Date.Shown) {
      field_.clear();
      AppendTimeStamp(field_, info.LastWriteTime);
      field_ += u' ';
      StringUtils::AppendPadLeft(line, field_, dateWidth_);
    }
    if (options_.Attributes.Shown) {
      const char16_t letters[4] = {
          info.Attr & faReadOnly ? u'r' : u'-', info.Attr & faArchive ? u'a' : u'-',
          info.Attr & faHidden ? u'h' : u'-', info.Attr & faSysFile ? u's' : u'-'};
      StringUtils::AppendPadLeft(line, std::u16string_view(letters, 4), attributeWidth_);
    }
  }

 private:
  std::u16string SizeText(std::int64_t size) const {
    switch (options_.SizeItem) {
      case static_cast<int>(SizeMode::Bytes):
        return NumberUtils::FormatInteger(size, -1, context_.Formats);
      case static_cast<int>(SizeMode::Decimal):
        return NumberUtils::FormatSize(size, true, false, u'\0', context_.Formats);
      default:
        return NumberUtils::FormatSize(size, false, false, u'\0', context_.Formats);
    }
  }

  // The date, then a blank and the time unless it is exactly midnight; a time
  // that cannot be converted shows as the zero date.
  void AppendTimeStamp(std::u16string& out, platform::FileTime utc) {
    platform::LocalDateTime local;
    if (context_.Clock != nullptr) context_.Clock->ToLocal(utc, local);
    date_.AppendTo(out, local);
    if (!local.IsMidnight()) {
      out += u' ';
      time_.AppendTo(out, local);
    }
  }

  const LayoutOptions& options_;
  LayoutContext& context_;
  platform::DateTimePattern date_, time_;
  int nameWidth_, sizeWidth_, dateWidth_, attributeWidth_;
  std::u16string field_;  // reused for every field of every line
};

}  // namespace

std::u16string FormatEntry(const TSearchRec& info, const LayoutOptions& options,
                           LayoutContext& context) {
  std::u16string line;
  EntryFormatter(options, context).Append(line, info);
  return line;
}

}  // namespace scanroll
