// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a check in a child process without root's right to read every
// folder (the tests run as root), so that a folder without read rights is
// one that cannot be read.
#include <sys/wait.h>
#include <unistd.h>

namespace scanroll::testsupport {

// The exit code of `check()` run as the user nobody; 98 when the child did
// not end normally, 99 when it could not drop root's rights.
template <typename F>
int RunUnprivileged(F check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace scanroll::testsupport
