// SPDX-License-Identifier: GPL-3.0-or-later
// Per-entry costs of the lister's pipeline: what one listed file costs in each
// stage after the walk has read it. Compare with the raw walk's cost per entry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "listing/EntryList.h"
#include "listing/FolderSearch.h"
#include "listing/ListedFile.h"
#include "listing/ListingLayout.h"
#include "platform/FileNames.h"
#include "platform/LocalTime.h"
#include "platform/RegionalFormats.h"
#include "platform/TextCodec.h"

namespace {

using namespace scanroll;

constexpr std::size_t kEntries = 4096;

std::vector<listing::FileDetails> MakeRecords() {
  // The details view their names: the names are
  // made once and kept.
  static std::vector<std::u16string> names;
  const bool named = !names.empty();
  names.resize(kEntries);
  std::vector<listing::FileDetails> records(kEntries);
  std::uint64_t x = 12345;
  for (std::size_t i = 0; i < kEntries; ++i) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    listing::FileDetails& r = records[i];
    if (!named) {
      names[i] = u"Bericht " + std::u16string(static_cast<std::size_t>(x >> 60), u'x') +
                 u" M\u00E4rz " + platform::DecodeFileName(std::to_string(i)) + u".txt";
    }
    r.name = names[i];
    r.size = static_cast<std::int64_t>((x >> 20) % (std::uint64_t{1} << ((x >> 8) % 40)));
    r.attributes = (x & 1) ? listing::kReadOnlyAttribute : 0;
    r.lastWriteTime = {1104537600 + static_cast<std::int64_t>((x >> 24) % (20ull * 365 * 86400)),
                       static_cast<std::int32_t>(x % 1000000000)};
  }
  return records;
}

listing::LayoutOptions AllColumns() {
  listing::LayoutOptions options;
  options.size = {true, 10};
  options.date = {true, 16};
  options.attributes = {true, 4};
  options.sizeMode = listing::SizeMode::Bytes;
  return options;
}

void BM_FormatEntry(benchmark::State& state) {
  const std::vector<listing::FileDetails> records = MakeRecords();
  const listing::LayoutOptions options = AllColumns();
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::RegionalFormats::German(), &clock};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(listing::FormatEntry(records[i++ % kEntries], options, context));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatEntry);

// What the lister calls per line: one formatter for all lines.
void BM_EntryFormatterAppend(benchmark::State& state) {
  const std::vector<listing::FileDetails> records = MakeRecords();
  const listing::LayoutOptions options = AllColumns();
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::RegionalFormats::German(), &clock};
  listing::EntryFormatter formatter(options, context);
  std::u16string line;
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    formatter.Append(line, records[i++ % kEntries]);
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntryFormatterAppend);

// Adding the entries of a tree walk: keys are the folder path, a blank and the
// name, below a common start folder. Argument: the length of the folder path
// below the start folder.
void BM_EntryListAdd(benchmark::State& state) {
  const std::vector<listing::FileDetails> records = MakeRecords();
  const std::u16string start = u"/tmp/scanroll-bench/tree";
  const std::u16string folder =
      start + u"/" + std::u16string(static_cast<std::size_t>(state.range(0)), u'o');
  for (auto _ : state) {
    listing::EntryList list;
    list.SetCommonKeyPrefix(start);
    const listing::ListedFolder* data = list.AddFolder(folder, 2, 1);
    for (const listing::FileDetails& r : records)
      list.Add(folder + u' ' + std::u16string(r.name), data, r);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_EntryListAdd)->Arg(0)->Arg(40)->Arg(120);

void BM_LocalTime(benchmark::State& state) {
  const std::vector<listing::FileDetails> records = MakeRecords();
  platform::LocalTimeConverter clock;
  platform::LocalDateTime out;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(clock.ToLocal(records[i++ % kEntries].lastWriteTime, out));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalTime);

void BM_EncodeListing(benchmark::State& state) {
  const std::vector<listing::FileDetails> records = MakeRecords();
  const listing::LayoutOptions options = AllColumns();
  platform::LocalTimeConverter clock;
  listing::LayoutContext context{platform::RegionalFormats::German(), &clock};
  std::vector<std::u16string> lines;
  for (const listing::FileDetails& r : records)
    lines.push_back(listing::FormatEntry(r, options, context));
  const auto codec = platform::TextCodec::ForCharset("UTF-8");
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::EncodeListing(lines, *codec));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_EncodeListing);

void BM_DecodeFileName(benchmark::State& state) {
  const std::string name = "Zusammenfassung der Ergebnisse M\xC3\xA4rz 123456.tar.gz";
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeFileName(name));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFileName);

// A stored mask of 4 MB ("x*;" a million times and more) split into its
// patterns: the goal is well under a second.
void BM_SplitLargeMask(benchmark::State& state) {
  std::u16string mask;
  while (mask.size() < (std::size_t{4} << 20)) mask += u"x*;";
  for (auto _ : state) {
    benchmark::DoNotOptimize(listing::MaskPatterns::FromMaskItems(mask).MatchesNothing());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mask.size() * 2));
}
BENCHMARK(BM_SplitLargeMask)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
