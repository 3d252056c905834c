#include "listing/EntryList.h"

#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace scanroll {
namespace {

// How the key of an entry is rebuilt; only keys that none of the first three
// forms give are stored as text.
enum class KeyForm : std::uint32_t { Name, Folder, FolderBlankName, Explicit };

const FolderData kNoFolder{};

// Bytes of the sort keys, in large blocks instead of one allocation per key.
class ByteArena {
 public:
  struct Mark {
    std::size_t blocks, used, large;
  };

  Mark Position() const { return {blocks_.size(), used_, large_.size()}; }

  const std::uint8_t* Copy(const std::uint8_t* data, std::size_t n) {
    if (n == 0) return nullptr;
    std::uint8_t* out;
    if (n > kBlock / 8) {
      large_.emplace_back(new std::uint8_t[n]);
      out = large_.back().get();
    } else {
      if (blocks_.empty() || kBlock - used_ < n) {
        blocks_.emplace_back(new std::uint8_t[kBlock]);
        used_ = 0;
      }
      out = blocks_.back().get() + used_;
      used_ += n;
    }
    std::memcpy(out, data, n);
    return out;
  }

  // Gives back everything copied since `mark`.
  void Rewind(const Mark& mark) {
    large_.resize(mark.large);
    blocks_.resize(mark.blocks);
    used_ = mark.used;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t used_ = 0;
  std::vector<std::unique_ptr<std::uint8_t[]>> large_;  // keys too big for a block
};

}  // namespace

struct EntryList::Record {
  Record(const FolderData* folder, TSearchRec info) : entry(folder, std::move(info)) {}
  TFileInfo entry;
  const std::uint8_t* sortKey = nullptr;
  std::uint32_t sortKeyLength = 0;
  std::uint32_t form : 2 = 0;
  std::uint32_t explicitKey : 30 = 0;  // index into Impl::explicitKeys
};

namespace {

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

  template <typename F>
  void ForEach(F f) {
    for (std::size_t i = 0; i < size_; ++i) f(*(chunks_[i / kChunk] + i % kChunk));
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

}  // namespace

struct EntryList::Impl {
  explicit Impl(std::shared_ptr<const platform::Collator> c)
      : collator(std::move(c)), tree(RecordOrder{this}) {}

  std::u16string KeyOf(const Record& r) const {
    const TFileInfo& e = r.entry;
    switch (static_cast<KeyForm>(r.form)) {
      case KeyForm::Name:
        return e.FileInfo().Name;
      case KeyForm::Folder:
        return e.DirName();
      case KeyForm::FolderBlankName:
        return e.DirName() + u' ' + e.FileInfo().Name;
      case KeyForm::Explicit:
        break;
    }
    return explicitKeys[r.explicitKey];
  }

  // The part of `key` that decides its order. Dropping a prefix that all keys
  // share is safe when it ends before a blank or "/" (no collation element
  // spans that boundary) and accents are not compared from the end.
  bool FitsPrefix(std::u16string_view key) const {
    if (key.substr(0, prefix.size()) != prefix) return false;
    return key.size() == prefix.size() || prefix.back() == u'/' || key[prefix.size()] == u' ' ||
           key[prefix.size()] == u'/';
  }

  void MakeSortKey(std::u16string_view key) {
    scratch.clear();
    collator->AppendSortKey(prefixActive ? key.substr(prefix.size()) : key, scratch);
  }

  void StoreSortKey(Record& r) {
    r.sortKey = arena.Copy(scratch.data(), scratch.size());
    r.sortKeyLength = static_cast<std::uint32_t>(scratch.size());
  }

  // A key did not fit the common prefix: sort by whole keys from now on.
  void DropPrefix() {
    prefixActive = false;
    prefix.clear();
    arena = ByteArena();
    records.ForEach([&](Record& r) {
      MakeSortKey(KeyOf(r));
      StoreSortKey(r);
    });
    Tree rebuilt(RecordOrder{this});
    records.ForEach([&](Record& r) { rebuilt.insert(&r); });
    tree = std::move(rebuilt);
  }

  std::shared_ptr<const platform::Collator> collator;
  Tree tree;
  Pool<Record> records;
  ByteArena arena;
  std::deque<FolderData> folders;
  std::vector<std::u16string> explicitKeys;
  std::u16string prefix;
  bool prefixActive = false;
  std::vector<std::uint8_t> scratch;
};

absl::weak_ordering EntryList::RecordOrder::operator()(const Record* a, const Record* b) const {
  int r = platform::CompareSortKeys(a->sortKey, a->sortKeyLength, b->sortKey, b->sortKeyLength);
  // Collation-equal keys (case variants): their code units decide, so that
  // only an identical key counts as the same entry.
  if (r == 0 && a != b) r = impl->KeyOf(*a).compare(impl->KeyOf(*b));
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
  m.arena = ByteArena();
  std::deque<FolderData>().swap(m.folders);
  m.explicitKeys = {};
  m.prefix = {};
  m.prefixActive = false;
  m.scratch = {};
}

const FolderData* EntryList::AddFolder(std::u16string path, std::int32_t dirCount,
                                       std::int32_t dirLevel) {
  return &impl_->folders.emplace_back(FolderData{std::move(path), dirCount, dirLevel});
}

bool EntryList::Add(std::u16string_view key, const FolderData* folder, TSearchRec info) {
  Impl& m = *impl_;
  if (folder == nullptr) folder = &kNoFolder;
  if (m.prefixActive && !m.FitsPrefix(key)) m.DropPrefix();

  KeyForm form = KeyForm::Explicit;
  const std::u16string_view path = folder->Path, name = info.Name;
  if (key.size() == path.size() + 1 + name.size() && key.substr(0, path.size()) == path &&
      key[path.size()] == u' ' && key.substr(path.size() + 1) == name) {
    form = KeyForm::FolderBlankName;
  } else if (key == name) {
    form = KeyForm::Name;
  } else if (key == path) {
    form = KeyForm::Folder;
  }

  m.MakeSortKey(key);
  const ByteArena::Mark mark = m.arena.Position();
  Record* r = m.records.Emplace(folder, std::move(info));
  m.StoreSortKey(*r);
  r->form = static_cast<std::uint32_t>(form);
  if (form == KeyForm::Explicit) {
    r->explicitKey = static_cast<std::uint32_t>(m.explicitKeys.size());
    m.explicitKeys.emplace_back(key);
  }
  if (m.tree.insert(r).second) return true;

  // The same key again: the first entry stays, this one is released.
  if (form == KeyForm::Explicit) m.explicitKeys.pop_back();
  m.records.PopBack();
  m.arena.Rewind(mark);
  return false;
}

void EntryList::SetCommonKeyPrefix(std::u16string_view prefix) {
  Impl& m = *impl_;
  if (Count() != 0 || m.collator->BackwardSecondary()) return;
  m.prefix.assign(prefix);
  m.prefixActive = !m.prefix.empty();
}

const platform::Collator& EntryList::KeyCollator() const { return *impl_->collator; }

const TFileInfo& EntryList::const_iterator::operator*() const { return (*it_)->entry; }

std::u16string EntryList::const_iterator::Key() const { return list_->impl_->KeyOf(**it_); }

EntryList::const_iterator EntryList::begin() const { return {this, impl_->tree.begin()}; }

EntryList::const_iterator EntryList::end() const { return {this, impl_->tree.end()}; }

}  // namespace scanroll
