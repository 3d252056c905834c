// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/EntryList.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace scanroll::listing {
namespace {

// How the key of an entry is rebuilt; only keys that none of the first three
// forms give are stored as text.
enum class KeyForm : std::uint32_t { Name, Folder, FolderBlankName, Explicit };

const ListedFolder kNoFolder{};

int Sign(int r) { return (r > 0) - (r < 0); }

// The entries, in chunks of fixed size: no allocation per entry, and their
// addresses never change while the tree points at them.
template <typename T>
class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { Clear(); }

  template <typename... Args>
  T* Emplace(Args&&... args) {
    if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::allocator<T>().allocate(kChunk));
    T* slot = chunks_[size_ / kChunk] + size_ % kChunk;
    new (slot) T(std::forward<Args>(args)...);
    ++size_;
    return slot;
  }

  void PopBack() {
    --size_;
    (chunks_[size_ / kChunk] + size_ % kChunk)->~T();
  }

  void Clear() {
    while (size_ > 0) PopBack();
    for (T* chunk : chunks_) std::allocator<T>().deallocate(chunk, kChunk);
    chunks_ = {};
  }

 private:
  static constexpr std::size_t kChunk = 1024;
  std::vector<T*> chunks_;
  std::size_t size_ = 0;
};

// A folder of the list. For the keys "folder path, blank, name" of its
// entries it keeps the primary level of the sort key of "path + blank" (after
// the common prefix): ICU writes primary bytes strictly from left to right,
// so these bytes begin the primary level of every such key. Where the bytes
// of two folders differ, they alone decide the order of all their entries.
struct FolderRecord : ListedFolder {
  // The path is moved once, straight into place: each further temporary
  // string on the way into the deque (a ListedFolder, a by-value parameter)
  // trips a false -Wmaybe-uninitialized of GCC 12 in the string's move.
  FolderRecord(std::u16string&& folderPath, GroupNumber groupNumber, Depth folderDepth)
      : ListedFolder{std::move(folderPath), groupNumber, folderDepth} {}
  std::vector<std::uint8_t> primary;
  bool hasPrimary = false;
};

}  // namespace

struct EntryList::Record {
  Record(const ListedFolder* folder, FileRecord record) : entry(folder, std::move(record)) {}
  ListedFile entry;
  std::uint32_t form : 2 = 0;
  std::uint32_t explicitKey : 30 = 0;  // index into Impl::explicitKeys
};

namespace {
// The bit fields above hold a KeyForm and an index below 2^30.
constexpr std::uint32_t kFormMask = 3;
constexpr std::size_t kMaxExplicitKeys = std::size_t{1} << 30;
constexpr std::uint32_t kExplicitKeyMask = (std::uint32_t{1} << 30) - 1;
}  // namespace

struct EntryList::Impl {
  explicit Impl(std::shared_ptr<const platform::Collator> c)
      : collator(std::move(c)),
        backwardSecondary(collator->BackwardSecondary()),
        tree(RecordOrder{this}) {}

  static KeyForm FormOf(const Record& r) { return static_cast<KeyForm>(r.form); }

  // The folder whose primary bytes lead the key, or null.
  static const FolderRecord* GroupOf(const Record& r) {
    if (FormOf(r) != KeyForm::FolderBlankName) return nullptr;
    return static_cast<const FolderRecord*>(&r.entry.Folder());
  }

  // The key after its group's "path + blank"; the whole key without a group.
  std::u16string_view Tail(const Record& r) const {
    switch (FormOf(r)) {
      case KeyForm::Name:
      case KeyForm::FolderBlankName:
        return r.entry.Record().name;
      case KeyForm::Folder:
        return r.entry.FolderPath();
      case KeyForm::Explicit:
        break;
    }
    return explicitKeys[r.explicitKey];
  }

  void KeyInto(const Record& r, std::u16string& out) const {
    out.clear();
    if (FormOf(r) == KeyForm::FolderBlankName) {
      out += r.entry.FolderPath();
      out += u' ';
    }
    out += Tail(r);
  }

  std::u16string KeyOf(const Record& r) const {
    std::u16string key;
    KeyInto(r, key);
    return key;
  }

  // Collation order of the keys, code units breaking ties.
  int Compare(const Record& a, const Record& b) const {
    const FolderRecord* ga = GroupOf(a);
    const FolderRecord* gb = GroupOf(b);
    if (ga == gb && (ga == nullptr || !backwardSecondary)) {
      // Same folder: its "path + blank" can be left out, since no collation
      // element spans a blank. (Accents compared from the end would see it.)
      const std::u16string_view ta = Tail(a), tb = Tail(b);
      const int r = collator->Compare(ta, tb);
      return r != 0 ? r : Sign(ta.compare(tb));
    }
    if (ga != nullptr && gb != nullptr && ga != gb) {
      const std::size_t n = std::min(ga->primary.size(), gb->primary.size());
      const int r = n == 0 ? 0 : std::memcmp(ga->primary.data(), gb->primary.data(), n);
      if (r != 0) return Sign(r);
    }
    // One folder's primaries begin the other's (siblings "A" and "A B", or
    // folders differing in case only): the whole keys decide.
    KeyInto(a, keyA);
    KeyInto(b, keyB);
    const int r = collator->Compare(keyA, keyB);
    return r != 0 ? r : Sign(keyA.compare(keyB));
  }

  bool Owns(const ListedFolder* folder) const {
    if (folder == lastOwned) return true;
    if (!owned.contains(folder)) return false;
    lastOwned = folder;
    return true;
  }

  // Dropping a prefix that all keys share keeps their order when it ends
  // before a blank or "/" (no collation element spans that boundary).
  bool FitsPrefix(std::u16string_view text) const {
    if (text.substr(0, prefix.size()) != prefix) return false;
    return text.size() == prefix.size() || prefix.back() == u'/' || text[prefix.size()] == u' ' ||
           text[prefix.size()] == u'/';
  }

  void ComputePrimary(FolderRecord& folder) {
    std::u16string text = folder.path + u' ';
    std::u16string_view sortable = text;
    if (prefixActive) sortable.remove_prefix(prefix.size());
    scratch.clear();
    collator->AppendSortKey(sortable, scratch);
    const auto separator = std::find(scratch.begin(), scratch.end(), std::uint8_t{1});
    folder.primary.assign(scratch.begin(), separator);
    folder.hasPrimary = true;
  }

  void EnsurePrimary(FolderRecord& folder) {
    if (folder.hasPrimary) return;
    if (prefixActive && !FitsPrefix(folder.path + u' ')) {
      // A folder outside the prefix: all folders are keyed in full from now on.
      prefixActive = false;
      prefix.clear();
      for (FolderRecord& f : folders) {
        if (f.hasPrimary) ComputePrimary(f);
      }
    }
    ComputePrimary(folder);
  }

  bool Insert(const ListedFolder* folder, FileRecord record, KeyForm form,
              std::u16string_view explicitKey) {
    Record* r = records.Emplace(folder, std::move(record));
    r->form = static_cast<std::uint32_t>(form) & kFormMask;
    if (form == KeyForm::Explicit) {
      // An index past the field would wrap onto another entry's key.
      if (explicitKeys.size() >= kMaxExplicitKeys) {
        records.PopBack();
        throw std::length_error("entry list: too many explicit keys");
      }
      r->explicitKey = static_cast<std::uint32_t>(explicitKeys.size()) & kExplicitKeyMask;
      explicitKeys.emplace_back(explicitKey);
    }
    if (tree.insert(r).second) return true;
    // The same key again: the first entry stays, this one is released.
    if (form == KeyForm::Explicit) explicitKeys.pop_back();
    records.PopBack();
    return false;
  }

  std::shared_ptr<const platform::Collator> collator;
  bool backwardSecondary;
  Tree tree;
  Pool<Record> records;
  std::deque<FolderRecord> folders;
  absl::btree_set<const ListedFolder*> owned;
  mutable const ListedFolder* lastOwned = nullptr;
  std::vector<std::u16string> explicitKeys;
  std::u16string prefix;
  bool prefixActive = false;
  std::vector<std::uint8_t> scratch;
  mutable std::u16string keyA, keyB;  // keys composed for a comparison
};

absl::weak_ordering EntryList::RecordOrder::operator()(const Record* a, const Record* b) const {
  const int r = a == b ? 0 : impl->Compare(*a, *b);
  if (r < 0) return absl::weak_ordering::less;
  return r > 0 ? absl::weak_ordering::greater : absl::weak_ordering::equivalent;
}

EntryList::EntryList() : EntryList(platform::Collator::ForUser()) {}

EntryList::EntryList(std::shared_ptr<const platform::Collator> collator)
    : impl_(
          std::make_unique<Impl>(collator ? std::move(collator) : platform::Collator::ForUser())) {}

EntryList::~EntryList() { Clear(); }

std::size_t EntryList::Count() const { return impl_->tree.size(); }

void EntryList::Clear() {
  Impl& m = *impl_;
  m.tree = Tree(RecordOrder{&m});
  m.records.Clear();
  std::deque<FolderRecord>().swap(m.folders);
  m.owned = {};
  m.lastOwned = nullptr;
  m.explicitKeys = {};
  m.prefix = {};
  m.prefixActive = false;
  m.scratch = {};
  m.keyA = {};
  m.keyB = {};
}

const ListedFolder* EntryList::AddFolder(std::u16string path, GroupNumber group, Depth depth) {
  Impl& m = *impl_;
  const FolderRecord& folder = m.folders.emplace_back(std::move(path), group, depth);
  m.owned.insert(&folder);
  m.lastOwned = &folder;
  return &folder;
}

bool EntryList::Add(std::u16string_view key, const ListedFolder* folder, FileRecord record) {
  Impl& m = *impl_;
  if (folder == nullptr) folder = &kNoFolder;
  const std::u16string_view path = folder->path, name = record.name;
  if (key.size() == path.size() + 1 + name.size() && key[path.size()] == u' ' &&
      key.substr(0, path.size()) == path && key.substr(path.size() + 1) == name && m.Owns(folder)) {
    return AddFile(folder, std::move(record));
  }
  KeyForm form = KeyForm::Explicit;
  if (key == name) {
    form = KeyForm::Name;
  } else if (key == path) {
    form = KeyForm::Folder;
  }
  return m.Insert(folder, std::move(record), form, key);
}

bool EntryList::AddFile(const ListedFolder* folder, FileRecord record) {
  Impl& m = *impl_;
  if (folder == nullptr || !m.Owns(folder)) {
    // Not one of ours: no primary bytes to keep, so the key is stored.
    if (folder == nullptr) folder = &kNoFolder;
    const std::u16string key = folder->path + u' ' + record.name;
    return m.Insert(folder, std::move(record), KeyForm::Explicit, key);
  }
  // Only this list's folders carry the primary bytes of their path.
  auto* ours = const_cast<FolderRecord*>(static_cast<const FolderRecord*>(folder));
  m.EnsurePrimary(*ours);
  return m.Insert(folder, std::move(record), KeyForm::FolderBlankName, {});
}

void EntryList::SetCommonKeyPrefix(std::u16string_view prefix) {
  Impl& m = *impl_;
  if (Count() != 0) return;
  m.prefix.assign(prefix);
  m.prefixActive = !m.prefix.empty();
  for (FolderRecord& f : m.folders) f.hasPrimary = false;
}

const platform::Collator& EntryList::KeyCollator() const { return *impl_->collator; }

const ListedFile& EntryList::const_iterator::operator*() const { return (*it_)->entry; }

std::u16string EntryList::const_iterator::Key() const { return list_->impl_->KeyOf(**it_); }

EntryList::const_iterator EntryList::begin() const { return {this, impl_->tree.begin()}; }

EntryList::const_iterator EntryList::end() const { return {this, impl_->tree.end()}; }

}  // namespace scanroll::listing
