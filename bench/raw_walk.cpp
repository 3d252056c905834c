// SPDX-License-Identifier: GPL-3.0-or-later
// The physical limit of a listing: reads every folder of a tree (readdir,
// which is getdents64 with a large buffer) and stats every entry (fstatat
// relative to the open folder), with no sorting and no formatting. Prints the
// counts.
//   raw_walk [--threads=N] ROOT
// With one thread (the default) it is the single-thread limit; with more,
// worker threads share one pool of work, and a big folder's names are stat'ed
// in chunks that any worker may take, so one huge folder is spread too: the
// parallel limit at that thread count.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxThreads = 256;
// Names per stat task: large enough that taking a task costs little against
// its stats, small enough that a folder of 300,000 files makes many tasks.
constexpr std::size_t kChunk = 512;

struct Counts {
  std::uint64_t folders = 0;
  std::uint64_t entries = 0;
  std::uint64_t bytes = 0;

  void Add(const Counts& other) {
    folders += other.folders;
    entries += other.entries;
    bytes += other.bytes;
  }
};

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

Counts WalkSequentially(const std::string& root) {
  Counts counts;
  std::vector<std::string> pending{root};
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
    ++counts.folders;
    while (const dirent* d = readdir(dir)) {
      if (IsDot(d->d_name)) continue;
      struct stat st;
      if (fstatat(fd, d->d_name, &st, 0) != 0) continue;
      ++counts.entries;
      counts.bytes += static_cast<std::uint64_t>(st.st_size);
      if (S_ISDIR(st.st_mode)) pending.push_back(folder + "/" + d->d_name);
    }
    closedir(dir);
  }
  return counts;
}

// A folder that has been read, kept open while chunks of its names wait to
// be stat'ed; the last chunk to finish closes it.
struct ReadFolder {
  std::string path;
  DIR* dir = nullptr;
  std::vector<std::string> names;

  ReadFolder() = default;
  ReadFolder(const ReadFolder&) = delete;
  ReadFolder& operator=(const ReadFolder&) = delete;
  ~ReadFolder() {
    if (dir != nullptr) closedir(dir);
  }
};

// Either a folder to read (folder empty) or the names [begin, end) of a
// folder already read, to stat.
struct Task {
  std::string path;
  std::shared_ptr<ReadFolder> folder;
  std::size_t begin = 0;
  std::size_t end = 0;
};

class ParallelWalk {
 public:
  Counts Run(const std::string& root, int threads) {
    tasks_.push_back(Task{root, nullptr, 0, 0});
    std::vector<Counts> counts(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
      workers.emplace_back([this, &counts, i] { Work(counts[static_cast<std::size_t>(i)]); });
    }
    for (std::thread& worker : workers) worker.join();
    Counts total;
    for (const Counts& part : counts) total.Add(part);
    return total;
  }

 private:
  void Work(Counts& counts) {
    std::vector<Task> produced;
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !tasks_.empty() || running_ == 0; });
        if (tasks_.empty()) return;  // nothing queued and nobody left to queue more
        task = std::move(tasks_.back());
        tasks_.pop_back();
        ++running_;
      }
      if (task.folder) {
        Stat(*task.folder, task.begin, task.end, counts, produced);
      } else {
        Read(task.path, counts, produced);
      }
      task = Task{};  // the last chunk of a folder closes it here, outside the lock
      bool finished = false;
      {
        std::lock_guard lock(mutex_);
        --running_;
        for (Task& t : produced) tasks_.push_back(std::move(t));
        finished = running_ == 0 && tasks_.empty();
      }
      if (produced.size() == 1) {
        wake_.notify_one();
      } else if (!produced.empty() || finished) {
        wake_.notify_all();
      }
      produced.clear();
    }
  }

  // Reads the names; stats the first chunk here and leaves the rest to any
  // worker.
  static void Read(const std::string& path, Counts& counts, std::vector<Task>& produced) {
    auto folder = std::make_shared<ReadFolder>();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    folder->dir = fdopendir(fd);
    if (folder->dir == nullptr) {
      close(fd);
      return;
    }
    folder->path = path;
    ++counts.folders;
    while (const dirent* d = readdir(folder->dir)) {
      if (!IsDot(d->d_name)) folder->names.emplace_back(d->d_name);
    }
    const std::size_t size = folder->names.size();
    for (std::size_t begin = kChunk; begin < size; begin += kChunk) {
      produced.push_back(Task{{}, folder, begin, std::min(size, begin + kChunk)});
    }
    Stat(*folder, 0, std::min(size, kChunk), counts, produced);
  }

  static void Stat(const ReadFolder& folder, std::size_t begin, std::size_t end, Counts& counts,
                   std::vector<Task>& produced) {
    const int fd = dirfd(folder.dir);
    for (std::size_t i = begin; i < end; ++i) {
      const std::string& name = folder.names[i];
      struct stat st;
      if (fstatat(fd, name.c_str(), &st, 0) != 0) continue;
      ++counts.entries;
      counts.bytes += static_cast<std::uint64_t>(st.st_size);
      if (S_ISDIR(st.st_mode)) produced.push_back(Task{folder.path + "/" + name, nullptr, 0, 0});
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Task> tasks_;  // taken from the back: depth first, little held at once
  int running_ = 0;          // tasks taken and not yet finished
};

bool ParseThreads(std::string_view text, int& threads) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), threads);
  return ec == std::errc() && end == text.data() + text.size() && threads >= 1 &&
         threads <= kMaxThreads;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  const char* root = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--threads=")) {
      if (!ParseThreads(arg.substr(std::strlen("--threads=")), threads)) {
        std::fprintf(stderr, "raw_walk: --threads takes 1 to %d\n", kMaxThreads);
        return 2;
      }
    } else if (root == nullptr) {
      root = argv[i];
    } else {
      root = nullptr;
      break;
    }
  }
  if (root == nullptr) {
    std::fprintf(stderr, "usage: raw_walk [--threads=N] ROOT\n");
    return 2;
  }
  const Counts counts = threads == 1 ? WalkSequentially(root) : ParallelWalk().Run(root, threads);
  std::printf("%llu folders, %llu entries, %llu bytes\n",
              static_cast<unsigned long long>(counts.folders),
              static_cast<unsigned long long>(counts.entries),
              static_cast<unsigned long long>(counts.bytes));
  return 0;
}
