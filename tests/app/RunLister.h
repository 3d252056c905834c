// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the built scanroll-list in a temporary folder with a pinned
// environment, so that its listing does not follow the machine's locale,
// time zone or the user's own files.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace scanroll::testsupport {

struct ListerResult {
  int exitCode = -1;  // 128 + the signal when one ended the program
  int signal = 0;     // the signal that ended the program, if one did
  bool stopped = false;
  std::string out, err;
};

// Runs the lister on `args` with standard output and error in the files
// "stdout" and "stderr" of `folder`: C.UTF-8 locale, UTC and the home
// "home" of `folder` unless `env` says otherwise. `env` also takes words
// that are not passed on: STDOUT, another target for standard output;
// FSIZE, a file-size limit in bytes for the run, as ulimit -f sets one;
// IGNORE, a signal the lister starts with ignored, as nohup leaves SIGHUP;
// UNPRIVILEGED, run as the user nobody (the tests run as root, who may read
// every folder), from a copy of the lister in a temporary folder open to
// every user: the build may lie where nobody cannot reach it (a clone in a
// home of mode 0700), and the tests must not depend on where the clone lies;
// UNSET, a variable left out of the environment (TZ); SECONDS, a time
// limit, after which SIGALRM ends the run.
// With `whileStopped`, the lister stops itself once its temporary output
// file exists; `whileStopped` then gets its process id, and the lister is
// continued afterwards.
inline ListerResult RunLister(const TempFolder& folder, std::vector<std::string> args,
                              std::map<std::string, std::string> env = {},
                              const std::filesystem::path& cwd = {},
                              const std::function<void(pid_t)>& whileStopped = {}) {
  const char* const lister = SCANROLL_LIST_BINARY;
  if (whileStopped) env["SCANROLL_LIST_TEST_STOP_AT_TEMPORARY"] = "1";
  env.try_emplace("LC_ALL", "C.UTF-8");
  env.try_emplace("TZ", "UTC");
  if (env.count("UNSET")) {
    env.erase(env["UNSET"]);
    env.erase("UNSET");
  }
  const unsigned seconds = env.count("SECONDS") ? std::stoul(env["SECONDS"]) : 0;
  env.erase("SECONDS");
  env.try_emplace("HOME", (folder.Path() / "home").string());
  for (const char* keep :
       {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) env.try_emplace(keep, value);
  }
  const std::string outFile = (folder.Path() / "stdout").string();
  const std::string errFile = (folder.Path() / "stderr").string();
  const std::string outTarget = env.count("STDOUT") ? env["STDOUT"] : outFile;
  env.erase("STDOUT");
  const rlim_t fileSizeLimit = env.count("FSIZE") ? std::stoull(env["FSIZE"]) : RLIM_INFINITY;
  env.erase("FSIZE");
  const int ignored = env.count("IGNORE") ? std::stoi(env["IGNORE"]) : 0;
  env.erase("IGNORE");
  const bool unprivileged = env.erase("UNPRIVILEGED") > 0;
  std::optional<TempFolder> reachable;
  std::string program = lister;
  if (unprivileged && geteuid() == 0) {
    reachable.emplace();
    namespace fs = std::filesystem;
    fs::permissions(reachable->Path(), fs::perms(0755));
    program = (reachable->Path() / "scanroll-list").string();
    fs::copy_file(lister, program);
    fs::permissions(program, fs::perms(0755));
  }

  // Made before the fork: the child of a process with other threads (a
  // test may change the tree meanwhile) may only make async-signal-safe
  // calls until execve, and an allocation there can wait for ever on a lock
  // that another thread held at the fork.
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp, argv{program.data()};
  for (auto& s : envStrings) envp.push_back(s.data());
  for (auto& a : args) argv.push_back(a.data());
  envp.push_back(nullptr);
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(120);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(121);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(124);
    if (fileSizeLimit != RLIM_INFINITY) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(123);
      std::signal(SIGXFSZ, SIG_DFL);  // as in a shell, whatever the test runner does
    }
    // Default dispositions and none blocked, whatever the test runner set.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM}) std::signal(s, SIG_DFL);
    if (ignored != 0) std::signal(ignored, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (seconds > 0) alarm(seconds);  // kept across execve
    execve(program.c_str(), argv.data(), envp.data());
    _exit(122);
  }
  int status = 0;
  ListerResult r;
  waitpid(pid, &status, whileStopped ? WUNTRACED : 0);
  if (WIFSTOPPED(status)) {
    r.stopped = true;
    whileStopped(pid);
    kill(pid, SIGCONT);
    waitpid(pid, &status, 0);
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (outTarget == outFile) r.out = folder.ReadFile("stdout");
  r.err = folder.ReadFile("stderr");
  return r;
}

}  // namespace scanroll::testsupport
