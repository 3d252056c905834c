// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An environment variable set (or removed) for one test, and put back as it
// was afterwards, so that no test leaves its settings to the next. (Windows
// reads its locale and time zone at start, not from these variables.)
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace scanroll::testsupport {

class ScopedEnvironmentVariable {
 public:
  // Remembers `name` as it is; Set changes it.
  explicit ScopedEnvironmentVariable(std::string name) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
  }
  // Sets `name` to `value`; a null `value` removes the variable.
  ScopedEnvironmentVariable(std::string name, const char* value)
      : ScopedEnvironmentVariable(std::move(name)) {
    Set(value);
  }
  ~ScopedEnvironmentVariable() { Restore(); }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  void Set(const char* value) const {
#ifdef _WIN32
    // The C runtime's copy of the environment, which getenv reads.
    _putenv_s(name_.c_str(), value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
#endif
  }
  // Puts the old value back now (for callers that must act after it).
  void Restore() const { Set(old_ ? old_->c_str() : nullptr); }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace scanroll::testsupport
