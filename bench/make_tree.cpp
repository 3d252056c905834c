// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a synthetic folder tree for the benchmark, the same for the same seed:
//   make_tree ROOT FILES FOLDERS SEED
// File names vary in length and hold blanks, dots, umlauts; some files and
// folders are hidden. Files are sparse (ftruncate, no data written), their
// sizes spread from 0 bytes to terabytes, their time stamps over twenty years.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: tiny, seedable and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return n == 0 ? 0 : Next() % n; }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

 private:
  std::uint64_t state_;
};

const char* const kWords[] = {"Bericht",  "liste",  "Übersicht", "daten",
                              "Rechnung", "foto",   "Größe",     "März",
                              "café",     "notes",  "draft",     "final",
                              "backup",   "Ärger",  "straße",    "öl",
                              "x",        "readme", "Protokoll", "Zusammenfassung der Ergebnisse",
                              "a",        "IMG"};
const char* const kExtensions[] = {".txt", ".doc", ".pdf", ".jpg", ".tar.gz", ".csv",
                                   "",     ".cpp", ".h",   ".log", ".bak",    ".mp3"};
const char* const kSeparators[] = {" ", "_", "-", ".", " - ", ""};

template <typename T, std::size_t N>
const char* Pick(Random& random, T (&list)[N]) {
  return list[random.Below(N)];
}

// A name of one to a few words; `unique` makes it unique within its folder.
std::string MakeName(Random& random, std::uint64_t unique, bool folder) {
  std::string name;
  if (random.Chance(4)) name += '.';  // hidden
  const int words = 1 + static_cast<int>(random.Below(random.Chance(10) ? 6 : 3));
  for (int i = 0; i < words; ++i) {
    if (i > 0) name += Pick(random, kSeparators);
    name += Pick(random, kWords);
  }
  // Folders and files number apart, so that no folder takes a file's name.
  name += folder ? " (" : " ";
  name += std::to_string(unique);
  if (folder) name += ')';
  if (!folder) name += Pick(random, kExtensions);
  return name;
}

// Sizes of every order of magnitude up to 2^42 bytes, small ones most often.
off_t MakeSize(Random& random) {
  const int bits = static_cast<int>(random.Below(random.Chance(80) ? 24 : 43));
  return static_cast<off_t>(random.Below(std::uint64_t{1} << bits));
}

timespec MakeTime(Random& random) {
  constexpr std::int64_t kFrom = 1104537600;  // 2005-01-01
  constexpr std::int64_t kSpan = 20ll * 365 * 86400;
  timespec t{};
  t.tv_sec = static_cast<time_t>(kFrom + static_cast<std::int64_t>(random.Below(kSpan)));
  if (random.Chance(3)) t.tv_sec -= t.tv_sec % 86400;  // some at midnight UTC
  t.tv_nsec = static_cast<long>(random.Below(1000000000));
  return t;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "make_tree: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_tree ROOT FILES FOLDERS SEED\n");
    return 2;
  }
  const std::string root = argv[1];
  const std::uint64_t files = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t folders = std::max<std::uint64_t>(1, std::strtoull(argv[3], nullptr, 10));
  Random random(std::strtoull(argv[4], nullptr, 10));

  if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) Die(root);

  // Folder 0 is the root. Each further folder picks its parent with a chance
  // that grows with the number of subfolders the parent already has, as in
  // real trees: a few folders with many subfolders, most with none, a depth of
  // five or six on average; never more than kMaxDepth levels.
  constexpr int kMaxDepth = 12;
  std::vector<std::string> paths{root};
  std::vector<int> depths{0};
  std::vector<std::uint64_t> slots{0};  // each folder once, plus once per subfolder
  paths.reserve(folders);
  for (std::uint64_t i = 1; i < folders; ++i) {
    std::uint64_t parent = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
      parent = slots[random.Below(slots.size())];
      if (depths[parent] < kMaxDepth) break;
      parent = 0;
    }
    std::string path = paths[parent] + "/" + MakeName(random, i, true);
    if (mkdir(path.c_str(), 0755) != 0) Die(path);
    paths.push_back(std::move(path));
    depths.push_back(depths[parent] + 1);
    slots.push_back(parent);
    slots.push_back(i);
  }

  for (std::uint64_t i = 0; i < files; ++i) {
    // Files go to folders in runs, as in real trees, and every folder gets some.
    const std::uint64_t folder = (i * folders) / std::max<std::uint64_t>(files, 1);
    const std::string path = paths[folder] + "/" + MakeName(random, i, false);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) Die(path);
    if (ftruncate(fd, MakeSize(random)) != 0) Die(path);
    const timespec times[2] = {MakeTime(random), MakeTime(random)};
    if (futimens(fd, times) != 0) Die(path);
    if (random.Chance(10) && fchmod(fd, 0444) != 0) Die(path);
    close(fd);
  }
  std::printf("%llu files in %llu folders under %s\n", static_cast<unsigned long long>(files),
              static_cast<unsigned long long>(folders), root.c_str());
  return 0;
}
