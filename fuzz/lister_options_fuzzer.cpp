// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line for scanroll-list (the input's NUL bytes separate the
// arguments after the program's name): parsing must neither crash nor read
// beyond the arguments, a failure must come with its message and success
// without one, every value must be within its range, and parsing the same
// line again must give the same options (getopt's state starts afresh).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/lister/ListerOptions.h"
#include "platform/FileNames.h"

namespace {

using namespace scanroll;
using namespace scanroll::lister;

std::string Text(const std::u16string& text) { return platform::EncodeFileName(text); }

void Add(std::string& out, const listing::ColumnOption& column) {
  out += column.shown ? '+' : '-';
  out += std::to_string(column.width) + ' ';
}

// Every value of the options, written out to compare two parses.
std::string Describe(const ParseResult& result) {
  const ListerOptions& o = result.options;
  std::string out = std::to_string(static_cast<int>(result.action)) + ' ' + result.error + '\n';
  out += (o.folder ? Text(*o.folder) : "-") + '\n' + Text(o.mask) + '\n';
  for (const std::u16string& pattern : o.excluded) out += Text(pattern) + '\n';
  for (const std::u16string& name : o.selected) out += Text(name) + '\n';
  out += (o.output ? Text(*o.output) : "-") + '\n' + (o.settingsFile ? Text(*o.settingsFile) : "-");
  out += std::to_string(o.depthLimit.value_or(-2)) + ' ' + std::to_string(o.jobs.value_or(-2));
  for (const bool flag : {o.subfolders, o.foldersOnly, o.hidden, o.system, o.lfLineEnds, o.quiet,
                          o.useSettings, o.layout.indentFolders, o.layout.totals}) {
    out += flag ? '1' : '0';
  }
  out += ' ' + std::to_string(static_cast<int>(o.format)) + ' ' +
         std::to_string(static_cast<int>(o.layout.sizeMode)) + ' ';
  for (const auto* column :
       {&o.layout.name, &o.layout.size, &o.layout.date, &o.layout.attributes}) {
    Add(out, *column);
  }
  return out;
}

bool WidthInRange(const listing::ColumnOption& column) {
  return column.width >= kMinWidth && column.width <= kMaxWidth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"scanroll-list"};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty() && args.size() < 64) {
    const std::size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  const ParseResult result = ParseArguments(args);
  SCANROLL_FUZZ_CHECK((result.action == Action::Fail) == !result.error.empty());
  const ListerOptions& o = result.options;
  if (result.action == Action::Run) {
    SCANROLL_FUZZ_CHECK(!o.depthLimit || (*o.depthLimit >= 0 && *o.depthLimit <= kMaxLevels));
    SCANROLL_FUZZ_CHECK(!o.jobs || (*o.jobs >= kMinJobs && *o.jobs <= kMaxJobs));
    SCANROLL_FUZZ_CHECK(WidthInRange(o.layout.name) && WidthInRange(o.layout.size) &&
                        WidthInRange(o.layout.date) && WidthInRange(o.layout.attributes));
    for (const std::u16string& name : o.selected) {
      SCANROLL_FUZZ_CHECK(!name.empty() && name != u"." && name != u".." &&
                          name.find(u'/') == std::u16string::npos);
    }
    SCANROLL_FUZZ_CHECK(!o.output || !o.output->empty());
    SCANROLL_FUZZ_CHECK(!o.settingsFile || !o.settingsFile->empty());
    // The folder is one of the arguments, as it was given.
    SCANROLL_FUZZ_CHECK(!o.folder ||
                        std::find(args.begin() + 1, args.end(), Text(*o.folder)) != args.end());
  }
  SCANROLL_FUZZ_CHECK(Describe(ParseArguments(args)) == Describe(result));
  return 0;
}
