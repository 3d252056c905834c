// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/NamePool.h"

#include <algorithm>
#include <iterator>

#include "platform/FileNames.h"

namespace scanroll::listing {
namespace {

// Blocks grow from small (a list of a few named files) to large enough that
// a walk's worker asks for one only every few thousand names. Blocks of the
// largest size are mapped on their own by malloc instead of growing a
// thread's heap a page at a time.
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kLargestBlock = 128 * 1024;

}  // namespace

char16_t* NamePool::Room(std::size_t units) {
  if (units <= left_) return free_;
  if (nextBlock_ == 0) nextBlock_ = kFirstBlock;
  const std::size_t size = std::max(units, nextBlock_);
  nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
  blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
  free_ = blocks_.back().get();
  left_ = size;
  return free_;
}

std::u16string_view NamePool::Add(std::u16string_view text) {
  if (text.empty()) return {};
  char16_t* at = Room(text.size());
  std::copy(text.begin(), text.end(), at);
  free_ += text.size();
  left_ -= text.size();
  return std::u16string_view(at, text.size());
}

std::u16string_view NamePool::AddDecoded(std::string_view bytes) {
  if (bytes.empty()) return {};
  char16_t* at = Room(bytes.size());
  const std::size_t units = platform::DecodeFileNameInto(bytes, at);
  free_ += units;
  left_ -= units;
  return std::u16string_view(at, units);
}

void NamePool::TakeOver(NamePool&& other) {
  if (other.blocks_.empty()) return;
  // This pool goes on filling its own last block: free_ still points into it.
  blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                 std::make_move_iterator(other.blocks_.end()));
  other = NamePool();
}

}  // namespace scanroll::listing
