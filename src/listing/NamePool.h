// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of a listing's records, as the system gave them (bytes on
// POSIX), kept in a few large blocks instead of one heap block each, which
// would cost a million files a million allocations, their headers and their
// frees. A block never moves, so what points into it stays valid as long as
// the pool that holds it, also when the pool is moved or taken over by another.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/FolderReader.h"

namespace scanroll::listing {

class NamePool {
 public:
  NamePool() = default;
  NamePool(NamePool&&) noexcept = default;
  NamePool& operator=(NamePool&&) noexcept = default;
  NamePool(const NamePool&) = delete;
  NamePool& operator=(const NamePool&) = delete;

  // A copy of `units` in the pool, side by side; their first unit (null for none).
  const platform::NativeNameChar* Add(platform::NativeNameView units);
  // Keeps `units` as they are (a big folder's read), without a copy.
  const platform::NativeNameChar* Adopt(platform::NativeName&& units);

  // Takes over the blocks of `other`: what points into them stays valid.
  void TakeOver(NamePool&& other);

 private:
  platform::NativeNameChar* Room(std::size_t units);

  std::vector<std::unique_ptr<platform::NativeNameChar[]>> blocks_;
  std::vector<std::unique_ptr<platform::NativeName>> adopted_;
  platform::NativeNameChar* free_ = nullptr;  // the rest of the last block
  std::size_t left_ = 0;
  std::size_t nextBlock_ = 0;  // units of the next block
};

}  // namespace scanroll::listing
