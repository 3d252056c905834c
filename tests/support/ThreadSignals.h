// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The threads of a process and the signals each one blocks, as Linux shows
// them in /proc: for the tests that every worker thread starts with the
// termination signals blocked.
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace scanroll::testsupport {

// The thread ids of process `pid` (0: this one), in no particular order.
inline std::vector<pid_t> ThreadsOf(pid_t pid = 0) {
  const std::filesystem::path tasks =
      pid == 0 ? "/proc/self/task" : "/proc/" + std::to_string(pid) + "/task";
  std::vector<pid_t> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
    threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
  }
  return threads;
}

// Whether thread `tid` of process `pid` (0: this one) blocks SIGINT, SIGTERM,
// SIGHUP and SIGPIPE (its "SigBlk" mask); nothing when the thread has ended
// meanwhile.
inline std::optional<bool> BlocksTerminationSignals(pid_t tid, pid_t pid = 0) {
  const std::string process = pid == 0 ? "self" : std::to_string(pid);
  std::ifstream status("/proc/" + process + "/task/" + std::to_string(tid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigBlk:", 0) != 0) continue;
    const std::uint64_t mask = std::stoull(line.substr(7), nullptr, 16);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      if ((mask & (std::uint64_t{1} << (signal - 1))) == 0) return false;
    }
    return true;
  }
  return std::nullopt;
}

}  // namespace scanroll::testsupport
