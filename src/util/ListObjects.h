#pragma once
// Releasing the objects that the slots of a keyed text list own, without
// touching the keys or the length of the list.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scanroll {

// One slot of a keyed text list: a key and the object it may own.
template <typename T>
struct KeyedSlot {
  std::u16string Key;
  std::unique_ptr<T> Object;  // may be empty
};

template <typename T>
using KeyedTextList = std::vector<KeyedSlot<T>>;

// Destroys the object of every slot, first to last, and empties the slot.
// `objectOf(slot)` yields the slot's owning std::unique_ptr. A destructor
// that throws (one declared noexcept(false)) does not stop the walk: the error
// is swallowed, the memory is still freed and the slot is emptied all the same.
template <typename Slots, typename ObjectOf>
void FreeListObjects(Slots& slots, ObjectOf objectOf) {
  for (auto& slot : slots) {
    auto& owner = objectOf(slot);
    if (!owner) continue;
    auto* object = owner.release();
    try {
      owner.get_deleter()(object);
    } catch (...) {
      // The list is being cleared; one faulty object must not keep the rest alive.
    }
  }
}

template <typename T>
void FreeListObjects(KeyedTextList<T>& list) {
  FreeListObjects(list, [](KeyedSlot<T>& slot) -> std::unique_ptr<T>& { return slot.Object; });
}

}  // namespace scanroll
