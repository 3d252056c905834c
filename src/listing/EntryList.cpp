// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/EntryList.h"

#include <absl/container/btree_set.h>
#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <numeric>
#include <optional>
#include <queue>
#include <stdexcept>
#include <thread>
#include <utility>

#include "listing/FolderOrder.h"
#include "platform/WorkerThread.h"

namespace scanroll::listing {
namespace {

// How the key of an entry is rebuilt; only keys that none of the first three
// forms give are stored as text.
enum class KeyForm : std::uint8_t { Name, Folder, FolderBlankName, Explicit };

const ListedFolder kNoFolder{};

int Sign(int r) { return (r > 0) - (r < 0); }

// Sorts `items` by `less`, a total order, on up to `jobs` threads: parts
// sorted side by side, then merged in rounds. The result is the one order
// whatever the threads do. Folders' paths share long beginnings, so their
// comparisons are long: a million files' 50,000 folders took a tenth of the
// run's time after the walk on one thread.
template <typename T, typename Less>
void SortOnThreads(std::vector<T>& items, Less less, int jobs) {
  constexpr std::size_t kLeastPart = 2048;
  const std::size_t parts =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), items.size() / kLeastPart);
  if (parts < 2) {
    std::sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bounds(parts + 1);
  for (std::size_t i = 0; i <= parts; ++i) bounds[i] = items.size() * i / parts;
  const auto at = [&](std::size_t bound) {
    return items.begin() + static_cast<std::ptrdiff_t>(bounds[bound]);
  };
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < parts; ++i) {
      threads.push_back(platform::StartWorkerThread([&, i] { std::sort(at(i), at(i + 1), less); }));
    }
    std::sort(at(0), at(1), less);
  }  // joined
  for (std::size_t width = 1; width < parts; width *= 2) {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i + width < parts; i += 2 * width) {
      const std::size_t last = std::min(i + 2 * width, parts);
      threads.push_back(platform::StartWorkerThread(
          [&, i, width, last] { std::inplace_merge(at(i), at(i + width), at(last), less); }));
    }
  }
}

}  // namespace

// The entries of one folder under "path, blank, name" (a folder run), or the
// entries of every other key form (the loose run, Impl::LooseRun).
struct EntryList::Run {
  const ListedFolder* folder = nullptr;  // a folder run's folder; null for the loose run
  std::vector<FileRecord> records;
  // Where the records' names are: a walk's pool; null for the list's own
  // (the names added one at a time, Impl::ownNames).
  const platform::NativeNameChar* names = nullptr;
  std::uint64_t sequence = 0;  // order of addition: of identical keys the earlier stays
  bool sorted = true;
};

struct EntryList::Impl {
  // The entries of every other key form, each with its own folder.
  struct LooseRun : Run {
    struct Loose {
      const ListedFolder* folder;
      KeyForm form;
      std::uint32_t explicitKey;  // index into Impl::explicitKeys
    };
    std::vector<Loose> loose;  // parallel to records
    // The sort keys of its keys, one after another.
    std::vector<std::uint8_t> keys;
    std::vector<std::uint32_t> keyEnds;
  };
  static const LooseRun& LooseOf(const Run& run) { return static_cast<const LooseRun&>(run); }

  // A folder of the list, with the primary level of the sort key of "path +
  // blank" (after the common prefix): ICU writes primary bytes strictly from
  // left to right, so these bytes begin the primary level of the keys of all
  // the folder's entries. Where two folders' bytes differ, they alone decide
  // the order of all their entries.
  struct FolderRecord : ListedFolder {
    // The path is moved once, straight into place: each further temporary
    // string on the way into the deque trips a false -Wmaybe-uninitialized
    // of GCC 12 in the string's move.
    FolderRecord(std::u16string&& folderPath, GroupNumber groupNumber, Depth folderDepth)
        : ListedFolder{std::move(folderPath), groupNumber, folderDepth} {}
    std::vector<std::uint8_t> primary;
    bool hasPrimary = false;
    Run* run = nullptr;
  };
  struct Ref {
    const Run* run;
    std::size_t index;
  };
  // A stretch of the order: entries of one run, or merged ones (refs).
  struct Segment {
    const Run* run;     // null when merged
    std::size_t first;  // into the run's records, or into refs
    std::size_t count;
  };

  explicit Impl(std::shared_ptr<const platform::Collator> c)
      : collator(std::move(c)), backwardSecondary(collator->BackwardSecondary()) {}

  static const FolderRecord& FolderOf(const Run& run) {
    return static_cast<const FolderRecord&>(*run.folder);
  }

  const platform::NativeNameChar* NamesOf(const Run& run) const {
    return run.names != nullptr ? run.names : ownNames.data();
  }

  ListedFile EntryAt(const Ref& r) const {
    const ListedFolder* folder =
        r.run->folder != nullptr ? r.run->folder : LooseOf(*r.run).loose[r.index].folder;
    return ListedFile(folder, &r.run->records[r.index], NamesOf(*r.run));
  }

  void KeyInto(const Ref& r, std::u16string& out) const {
    out.clear();
    const ListedFile entry = EntryAt(r);
    if (r.run->folder != nullptr) {
      out += r.run->folder->path;
      out += u' ';
      out += entry.Name();
      return;
    }
    const LooseRun::Loose& info = LooseOf(*r.run).loose[r.index];
    switch (info.form) {
      case KeyForm::Name:
        out += entry.Name();
        return;
      case KeyForm::Folder:
        out += info.folder->path;
        return;
      case KeyForm::FolderBlankName:
      case KeyForm::Explicit:
        break;
    }
    out += explicitKeys[info.explicitKey];
  }

  std::u16string KeyOf(const Ref& r) const {
    std::u16string key;
    KeyInto(r, key);
    return key;
  }

  int CompareWhole(const Ref& a, const Ref& b) const {
    KeyInto(a, keyA);
    KeyInto(b, keyB);
    const int r = collator->Compare(keyA, keyB);
    return r != 0 ? r : Sign(keyA.compare(keyB));
  }

  // The order of two entries of folder runs: their primary bytes where those
  // differ, else the whole keys.
  int CompareInCluster(const Ref& a, const Ref& b) const {
    if (a.run == b.run) return a.index < b.index ? -1 : (a.index > b.index ? 1 : 0);
    const auto& pa = FolderOf(*a.run).primary;
    const auto& pb = FolderOf(*b.run).primary;
    const std::size_t n = std::min(pa.size(), pb.size());
    const int r = n == 0 ? 0 : std::memcmp(pa.data(), pb.data(), n);
    if (r != 0) return Sign(r);
    return CompareWhole(a, b);
  }

  bool Owns(const ListedFolder* folder) const {
    if (folder == lastOwned) return true;
    if (!owned.contains(folder)) return false;
    lastOwned = folder;
    return true;
  }

  bool Empty() const { return runs.empty() && loose.records.empty(); }

  // `handedOut`: AddFolder gives the folder to the caller, who may add to it.
  // The folders of whole runs are not looked up again, so they are not kept
  // in `owned` (one given back anyway is still put in order, by its whole key).
  FolderRecord& NewFolder(std::u16string&& path, GroupNumber group, Depth depth, bool handedOut) {
    FolderRecord& folder = folders.emplace_back(std::move(path), group, depth);
    if (handedOut) {
      owned.insert(&folder);
      lastOwned = &folder;
    }
    return folder;
  }

  Run& RunOf(FolderRecord& folder) {
    if (folder.run == nullptr) {
      Run& run = runs.emplace_back();
      run.folder = &folder;
      run.sequence = nextSequence++;
      folder.run = &run;
    }
    return *folder.run;
  }

  // A record of `file` with its name in the list's own names.
  FileRecord OwnRecord(const FileDetails& file) {
    FileRecord record;
    record.size = file.size;
    record.SetLastWriteTime(file.lastWriteTime);
    record.SetAttributes(file.attributes);
    const platform::NativeName units = platform::ToNativeName(file.name);
    if (units.size() > UINT16_MAX || ownNames.size() + units.size() > UINT32_MAX) {
      throw std::length_error("entry list: name too long, or too many names");
    }
    record.nameOffset = static_cast<std::uint32_t>(ownNames.size());
    record.nameLength = static_cast<std::uint16_t>(units.size());
    ownNames += units;
    return record;
  }

  void AddLoose(const ListedFolder* folder, const FileDetails& file, KeyForm form,
                std::u16string_view explicitKey) {
    std::uint32_t index = 0;
    if (form == KeyForm::Explicit) {
      if (explicitKeys.size() >= UINT32_MAX) throw std::length_error("entry list: too many keys");
      index = static_cast<std::uint32_t>(explicitKeys.size());
      explicitKeys.emplace_back(explicitKey);
    }
    if (loose.records.empty()) loose.sequence = nextSequence++;
    loose.records.push_back(OwnRecord(file));
    loose.loose.push_back(LooseRun::Loose{folder, form, index});
    loose.sorted = false;
  }

  void ComputePrimary(FolderRecord& folder) const {
    std::u16string text = folder.path + u' ';
    std::u16string_view sortable = text;
    if (prefixActive) sortable.remove_prefix(prefix.size());
    std::vector<std::uint8_t> key;
    collator->AppendPrimaryKey(sortable, key);
    folder.primary.assign(key.begin(), key.end());  // no larger than its bytes
    folder.hasPrimary = true;
  }

  // The loose run in the order of its whole keys, code units breaking ties.
  void SortLoose() const {
    LooseRun& run = loose;
    const std::size_t n = run.records.size();
    if (run.keyEnds.size() != n) {
      run.keys.clear();
      run.keyEnds.clear();
      std::u16string key;
      for (std::size_t i = 0; i < n; ++i) {
        KeyInto(Ref{&run, i}, key);
        collator->AppendSortKey(key, run.keys);
        run.keyEnds.push_back(static_cast<std::uint32_t>(run.keys.size()));
      }
    }
    auto begin = [&](std::size_t i) { return i == 0 ? 0 : run.keyEnds[i - 1]; };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::u16string a, b;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      const int r =
          platform::CompareSortKeys(run.keys.data() + begin(x), run.keyEnds[x] - begin(x),
                                    run.keys.data() + begin(y), run.keyEnds[y] - begin(y));
      if (r != 0) return r < 0;
      KeyInto(Ref{&run, x}, a);
      KeyInto(Ref{&run, y}, b);
      const int c = a.compare(b);
      return c != 0 ? c < 0 : x < y;
    });
    LooseRun sorted;
    sorted.sequence = run.sequence;
    sorted.records.reserve(n);
    sorted.loose.reserve(n);
    sorted.keyEnds.reserve(n);
    for (std::size_t i : order) {
      sorted.records.push_back(std::move(run.records[i]));
      sorted.loose.push_back(run.loose[i]);
      sorted.keys.insert(sorted.keys.end(), run.keys.begin() + begin(i),
                         run.keys.begin() + run.keyEnds[i]);
      sorted.keyEnds.push_back(static_cast<std::uint32_t>(sorted.keys.size()));
    }
    run = std::move(sorted);
  }

  // Folder runs whose primary bytes begin one another's, entry by entry.
  void MergeCluster(const std::vector<const Run*>& cluster) const {
    auto later = [&](const Ref& a, const Ref& b) {
      const int r = CompareInCluster(a, b);
      return r != 0 ? r > 0 : a.run->sequence > b.run->sequence;
    };
    std::priority_queue<Ref, std::vector<Ref>, decltype(later)> heads(later);
    for (const Run* run : cluster) heads.push(Ref{run, 0});
    const std::size_t first = refs.size();
    while (!heads.empty()) {
      const Ref head = heads.top();
      heads.pop();
      if (head.index + 1 < head.run->records.size()) heads.push(Ref{head.run, head.index + 1});
      // An identical key again (folder "a" with "b c", folder "a b" with
      // "c"): the entry of the folder added first stays.
      if (refs.size() > first && CompareInCluster(refs.back(), head) == 0) continue;
      refs.push_back(head);
    }
    segments.push_back(Segment{nullptr, first, refs.size() - first});
  }

  // The folder runs' order and the loose run's, merged by whole keys: lists
  // that hold both (no walk makes them).
  void MergeWithLoose() const {
    std::vector<Ref> folderOrder;
    for (const Segment& s : segments) {
      for (std::size_t i = 0; i < s.count; ++i) {
        folderOrder.push_back(s.run != nullptr ? Ref{s.run, s.first + i} : refs[s.first + i]);
      }
    }
    std::vector<Ref> merged;
    merged.reserve(folderOrder.size() + loose.records.size());
    std::size_t i = 0, j = 0;
    while (i < folderOrder.size() || j < loose.records.size()) {
      const Ref looseRef{&loose, j};
      int r = 0;
      if (i == folderOrder.size()) {
        r = 1;
      } else if (j == loose.records.size()) {
        r = -1;
      } else {
        r = CompareWhole(folderOrder[i], looseRef);
      }
      if (r == 0) {
        merged.push_back(folderOrder[i].run->sequence < loose.sequence ? folderOrder[i] : looseRef);
        ++i;
        ++j;
      } else if (r < 0) {
        merged.push_back(folderOrder[i++]);
      } else {
        merged.push_back(looseRef);
        ++j;
      }
    }
    refs = std::move(merged);
    segments.assign(1, Segment{nullptr, 0, refs.size()});
  }

  void Seal(int jobs = 1) const {
    if (sealed.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> guard(sealMutex);
    if (sealed.load(std::memory_order_relaxed)) return;
    if (prefixActive) {
      for (const Run& run : runs) {
        // A folder with primary bytes was keyed by a sorter that checked
        // the fit; a path fits the prefix exactly when the path and a blank do.
        if (!run.records.empty() && !FolderOf(run).hasPrimary &&
            !FitsCommonPrefix(prefix, run.folder->path)) {
          // A folder outside the prefix: all folders are keyed in full.
          prefixActive = false;
          prefix.clear();
          for (FolderRecord& f : folders) f.hasPrimary = false;
          break;
        }
      }
    }
    std::optional<EntrySorter> sorter;
    // Each folder run with its primary bytes at hand and their first eight
    // (big-endian, zeros past the end) beside them, so that a comparison
    // need not go through the run and its folder to them.
    struct Ordered {
      std::uint64_t head;
      const std::uint8_t* primary;
      std::uint32_t length;
      const Run* run;
    };
    std::vector<Ordered> order;
    for (Run& run : runs) {
      if (run.records.empty()) continue;
      if (!run.sorted) {
        if (!sorter) sorter.emplace(*collator, std::u16string_view());
        sorter->Sort(run.folder->path, NamesOf(run), run.records);
        run.sorted = true;
      }
      auto& folder = const_cast<FolderRecord&>(FolderOf(run));
      if (!folder.hasPrimary) ComputePrimary(folder);
      std::uint64_t head = 0;
      for (std::size_t k = 0; k < 8; ++k) {
        head = head << 8 | (k < folder.primary.size() ? folder.primary[k] : 0u);
      }
      order.push_back(Ordered{head, folder.primary.data(),
                              static_cast<std::uint32_t>(folder.primary.size()), &run});
    }
    if (!loose.sorted) {
      SortLoose();
      loose.sorted = true;
    }
    SortOnThreads(
        order,
        [](const Ordered& a, const Ordered& b) {
          if (a.head != b.head) return a.head < b.head;
          const int r = platform::CompareSortKeys(a.primary, a.length, b.primary, b.length);
          return r != 0 ? r < 0 : a.run->sequence < b.run->sequence;
        },
        jobs);
    segments.clear();
    refs.clear();
    const auto beginsWith = [](const Ordered& text, const Ordered& start) {
      return start.length <= text.length &&
             (start.length == 0 || std::memcmp(text.primary, start.primary, start.length) == 0);
    };
    for (std::size_t i = 0; i < order.size();) {
      std::size_t j = i + 1;
      while (j < order.size() && beginsWith(order[j], order[i])) ++j;
      if (j == i + 1) {
        segments.push_back(Segment{order[i].run, 0, order[i].run->records.size()});
      } else {
        std::vector<const Run*> cluster;
        for (std::size_t k = i; k < j; ++k) cluster.push_back(order[k].run);
        MergeCluster(cluster);
      }
      i = j;
    }
    if (!loose.records.empty()) {
      if (segments.empty()) {
        segments.push_back(Segment{&loose, 0, loose.records.size()});
      } else {
        MergeWithLoose();
      }
    }
    count = 0;
    for (const Segment& s : segments) count += s.count;
    // The order is made: the primary bytes would only be needed again after
    // another addition, and are made again then. Dropped now, they leave room
    // for what the reader of a million entries needs next.
    for (FolderRecord& f : folders) {
      std::vector<std::uint8_t>().swap(f.primary);
      f.hasPrimary = false;
    }
    sealed.store(true, std::memory_order_release);
  }

  Ref RefAt(std::size_t segment, std::size_t position) const {
    const Segment& s = segments[segment];
    return s.run != nullptr ? Ref{s.run, s.first + position} : refs[s.first + position];
  }

  std::shared_ptr<const platform::Collator> collator;
  bool backwardSecondary;
  mutable std::deque<FolderRecord> folders;
  absl::btree_set<const ListedFolder*> owned;
  mutable const ListedFolder* lastOwned = nullptr;
  mutable std::deque<Run> runs;
  mutable LooseRun loose;
  std::vector<std::u16string> explicitKeys;
  absl::flat_hash_set<std::u16string> singleKeys;  // keys added one at a time
  NamePool names;                                  // of the walk's runs
  platform::NativeName ownNames;                   // of the records added one at a time
  mutable std::u16string prefix;
  mutable bool prefixActive = false;
  std::uint64_t nextSequence = 1;

  // The order, made when the list is read after a change.
  mutable std::mutex sealMutex;
  mutable std::atomic<bool> sealed{true};
  mutable std::vector<Segment> segments;
  mutable std::vector<Ref> refs;
  mutable std::size_t count = 0;
  mutable std::u16string keyA, keyB;  // keys composed for a comparison
};

std::u16string_view ListedFile::NameInto(std::u16string& text) const {
  return platform::FromNativeNameInto(NativeName(), text);
}

std::u16string ListedFile::Name() const { return platform::FromNativeName(NativeName()); }

EntryList::EntryList() : EntryList(platform::Collator::ForUser()) {}

EntryList::EntryList(std::shared_ptr<const platform::Collator> collator)
    : impl_(
          std::make_unique<Impl>(collator ? std::move(collator) : platform::Collator::ForUser())) {}

EntryList::~EntryList() = default;

std::size_t EntryList::Count() const {
  impl_->Seal();
  return impl_->count;
}

void EntryList::Clear() { impl_ = std::make_unique<Impl>(impl_->collator); }

const ListedFolder* EntryList::AddFolder(std::u16string path, GroupNumber group, Depth depth) {
  return &impl_->NewFolder(std::move(path), group, depth, true);
}

bool EntryList::Add(std::u16string_view key, const ListedFolder* folder, const FileDetails& file) {
  Impl& m = *impl_;
  if (folder == nullptr) folder = &kNoFolder;
  const std::u16string_view path = folder->path, name = file.name;
  if (key.size() == path.size() + 1 + name.size() && key[path.size()] == u' ' &&
      key.substr(0, path.size()) == path && key.substr(path.size() + 1) == name && m.Owns(folder)) {
    return AddFile(folder, file);
  }
  KeyForm form = KeyForm::Explicit;
  if (key == name) {
    form = KeyForm::Name;
  } else if (key == path) {
    form = KeyForm::Folder;
  }
  if (!m.singleKeys.emplace(key).second) return false;  // the first entry stays
  m.AddLoose(folder, file, form, key);
  m.sealed.store(false, std::memory_order_relaxed);
  return true;
}

bool EntryList::AddFile(const ListedFolder* folder, const FileDetails& file) {
  Impl& m = *impl_;
  if (folder == nullptr) folder = &kNoFolder;
  std::u16string key = folder->path + u' ';
  key += file.name;
  if (m.singleKeys.contains(key)) return false;  // the first entry stays
  if (!m.Owns(folder)) {
    // Not one of ours: no primary bytes to keep, so the key is stored.
    m.AddLoose(folder, file, KeyForm::Explicit, key);
  } else {
    auto& ours = const_cast<Impl::FolderRecord&>(static_cast<const Impl::FolderRecord&>(*folder));
    Run& run = m.RunOf(ours);
    run.records.push_back(m.OwnRecord(file));
    run.sorted = false;
  }
  m.singleKeys.insert(std::move(key));
  m.sealed.store(false, std::memory_order_relaxed);
  return true;
}

void EntryList::AddFolderRun(std::u16string path, GroupNumber group, Depth depth,
                             std::vector<FileRecord> records, const platform::NativeNameChar* names,
                             std::vector<std::uint8_t> primary) {
  if (records.empty()) return;
  Impl& m = *impl_;
  Impl::FolderRecord& folder = m.NewFolder(std::move(path), group, depth, false);
  Run& run = m.RunOf(folder);
  run.records = std::move(records);
  run.names = names;
  folder.primary = std::move(primary);
  folder.hasPrimary = !folder.primary.empty();
  m.sealed.store(false, std::memory_order_relaxed);
}

void EntryList::KeepNames(NamePool names) { impl_->names.TakeOver(std::move(names)); }

void EntryList::AddFolderEntry(std::u16string path, GroupNumber group, Depth depth,
                               std::vector<std::uint8_t> wholeKey, std::uint64_t files,
                               std::int64_t bytes) {
  Impl& m = *impl_;
  Impl::LooseRun& loose = m.loose;
  const bool keyed = !wholeKey.empty() && loose.keyEnds.size() == loose.records.size();
  Impl::FolderRecord& folder = m.NewFolder(std::move(path), group, depth, false);
  folder.files = files;
  folder.bytes = bytes;
  m.AddLoose(&folder, FileDetails{}, KeyForm::Folder, {});
  if (keyed) {
    loose.keys.insert(loose.keys.end(), wholeKey.begin(), wholeKey.end());
    loose.keyEnds.push_back(static_cast<std::uint32_t>(loose.keys.size()));
  }
  m.sealed.store(false, std::memory_order_relaxed);
}

void EntryList::SetCommonKeyPrefix(std::u16string_view prefix) {
  Impl& m = *impl_;
  if (!m.Empty()) return;
  m.prefix.assign(prefix);
  m.prefixActive = !m.prefix.empty();
  for (Impl::FolderRecord& f : m.folders) f.hasPrimary = false;
}

const std::u16string& EntryList::CommonKeyPrefix() const {
  static const std::u16string kNone;
  return impl_->prefixActive ? impl_->prefix : kNone;
}

const platform::Collator& EntryList::KeyCollator() const { return *impl_->collator; }

std::shared_ptr<const platform::Collator> EntryList::SharedKeyCollator() const {
  return impl_->collator;
}

void EntryList::PutInOrder(int jobs) const { impl_->Seal(jobs); }

ListedFile EntryList::const_iterator::operator*() const {
  return impl_->EntryAt(impl_->RefAt(segment_, position_));
}

EntryList::const_iterator& EntryList::const_iterator::operator++() {
  if (++position_ == impl_->segments[segment_].count) {
    ++segment_;
    position_ = 0;
  }
  return *this;
}

std::size_t EntryList::const_iterator::SameFolderAhead() const {
  const Impl::Segment& s = impl_->segments[segment_];
  // A folder run's entries share its folder; merged and loose ones may not.
  return s.run != nullptr && s.run->folder != nullptr ? s.count - position_ : 1;
}

void EntryList::const_iterator::Skip(std::size_t count) {
  while (count > 0) {
    const std::size_t left = impl_->segments[segment_].count - position_;
    if (count < left) {
      position_ += count;
      return;
    }
    count -= left;
    ++segment_;
    position_ = 0;
  }
}

std::u16string EntryList::const_iterator::Key() const {
  return impl_->KeyOf(impl_->RefAt(segment_, position_));
}

EntryList::const_iterator EntryList::begin() const {
  impl_->Seal();
  return {impl_.get(), 0, 0};
}

EntryList::const_iterator EntryList::end() const {
  impl_->Seal();
  return {impl_.get(), impl_->segments.size(), 0};
}

}  // namespace scanroll::listing
