// SPDX-License-Identifier: GPL-3.0-or-later
// The single-thread physical limit of a listing: reads every folder of a tree
// (readdir, which is getdents64 with a large buffer) and stats every entry
// (fstatat relative to the open folder), with no sorting and no formatting.
// Prints the counts.
//   raw_walk ROOT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: raw_walk ROOT\n");
    return 2;
  }
  std::uint64_t folders = 0, entries = 0, bytes = 0;
  std::vector<std::string> pending{argv[1]};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      close(fd);
      continue;
    }
    ++folders;
    while (const dirent* d = readdir(dir)) {
      if (IsDot(d->d_name)) continue;
      struct stat st;
      if (fstatat(fd, d->d_name, &st, 0) != 0) continue;
      ++entries;
      bytes += static_cast<std::uint64_t>(st.st_size);
      if (S_ISDIR(st.st_mode)) pending.push_back(folder + "/" + d->d_name);
    }
    closedir(dir);
  }
  std::printf("%llu folders, %llu entries, %llu bytes\n", static_cast<unsigned long long>(folders),
              static_cast<unsigned long long>(entries), static_cast<unsigned long long>(bytes));
  return 0;
}
