// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text that many small views point into: the names of a listing's records
// kept in a few large blocks instead of one heap block each, which costs a
// million files a million allocations, their headers and their frees. A block
// never moves, so a view stays valid as long as the pool that holds its block,
// also when the pool is moved or taken over by another.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace scanroll::listing {

class NamePool {
 public:
  NamePool() = default;
  NamePool(NamePool&&) noexcept = default;
  NamePool& operator=(NamePool&&) noexcept = default;
  NamePool(const NamePool&) = delete;
  NamePool& operator=(const NamePool&) = delete;

  // A copy of `text` in the pool.
  std::u16string_view Add(std::u16string_view text);
  // The file name `bytes` decoded (platform::DecodeFileName) straight into the pool.
  std::u16string_view AddDecoded(std::string_view bytes);

  // Takes over the blocks of `other`: the views into them stay valid.
  void TakeOver(NamePool&& other);

 private:
  char16_t* Room(std::size_t units);

  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  char16_t* free_ = nullptr;  // the rest of the last block
  std::size_t left_ = 0;
  std::size_t nextBlock_ = 0;  // units of the next block
};

}  // namespace scanroll::listing
