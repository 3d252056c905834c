// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lowers the soft limit of open descriptors for one test, so that a walk
// shows it never needs more than a few at a time.
#include <sys/resource.h>

#include <algorithm>

namespace scanroll::testsupport {

class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t soft) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min<rlim_t>(soft, saved_.rlim_max);
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace scanroll::testsupport
