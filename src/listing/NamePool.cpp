// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/NamePool.h"

#include <algorithm>
#include <iterator>

namespace scanroll::listing {
namespace {

// Blocks grow from small (a list of a few named files) to large enough that
// a walk's worker asks for one only every few thousand names. Blocks of the
// largest size are mapped on their own by malloc instead of growing a
// thread's heap a page at a time.
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kLargestBlock = 256 * 1024;

}  // namespace

platform::NativeNameChar* NamePool::Room(std::size_t units) {
  if (units <= left_) return free_;
  if (nextBlock_ == 0) nextBlock_ = kFirstBlock;
  const std::size_t size = std::max(units, nextBlock_);
  nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
  blocks_.push_back(std::make_unique_for_overwrite<platform::NativeNameChar[]>(size));
  free_ = blocks_.back().get();
  left_ = size;
  return free_;
}

const platform::NativeNameChar* NamePool::Add(platform::NativeNameView units) {
  if (units.empty()) return nullptr;
  platform::NativeNameChar* at = Room(units.size());
  std::copy(units.begin(), units.end(), at);
  free_ += units.size();
  left_ -= units.size();
  return at;
}

const platform::NativeNameChar* NamePool::Adopt(platform::NativeName&& units) {
  if (units.empty()) return nullptr;
  adopted_.push_back(std::make_unique<platform::NativeName>(std::move(units)));
  return adopted_.back()->data();
}

void NamePool::TakeOver(NamePool&& other) {
  // This pool goes on filling its own last block: free_ still points into it.
  blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                 std::make_move_iterator(other.blocks_.end()));
  adopted_.insert(adopted_.end(), std::make_move_iterator(other.adopted_.begin()),
                  std::make_move_iterator(other.adopted_.end()));
  other = NamePool();
}

}  // namespace scanroll::listing
