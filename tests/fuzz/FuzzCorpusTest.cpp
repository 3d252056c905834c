// SPDX-License-Identifier: GPL-3.0-or-later
// A fuzz target over its seed corpus (tests/data/SCANROLL_FUZZ_CORPUS), in
// an ordinary test build: every committed input keeps every property the
// target checks. A broken property ends the binary with its name, after the
// name of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::filesystem::path CorpusFolder() {
  const char* data = std::getenv("SCANROLL_TEST_DATA");
  return std::filesystem::path(data != nullptr ? data : "tests/data") / SCANROLL_FUZZ_CORPUS;
}

TEST(SCANROLL_FUZZ_SUITE, EveryInputKeepsItsProperties) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusFolder())) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << CorpusFolder();
  for (const std::filesystem::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::fprintf(stderr, "input %s\n", input.filename().c_str());
    std::fflush(stderr);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace
