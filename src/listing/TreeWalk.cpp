// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/TreeWalk.h"

#include <absl/container/btree_set.h>
#include <absl/container/flat_hash_map.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "listing/CompletePrefix.h"
#include "listing/FolderOrder.h"
#include "listing/FolderSearch.h"
#include "listing/IgnoreRules.h"
#include "listing/NamePool.h"
#include "platform/FileNames.h"
#include "platform/FolderDescriptors.h"
#include "platform/FolderReader.h"
#include "platform/PatternSearch.h"
#include "platform/WorkerThread.h"
#include "util/PathUtils.h"

namespace scanroll::listing {
namespace {

using platform::EntryKind;
using platform::EntryStatus;

// A folder this big is stat'ed and sorted in chunks by several threads.
constexpr std::size_t kMinChunk = 2048;
// Records (or name units) of a folder this many and more are kept where
// they were made instead of being copied.
constexpr std::size_t kKeptInPlace = 16384;
// Once the walk's calls wait (a share), chunks this small: the waits of one
// folder are then spread too.
constexpr std::size_t kMinWaitingChunk = 16;
// A stat that takes this long waits for something other than the processor:
// a local one takes a few microseconds.
constexpr std::chrono::microseconds kWaitingCall(100);
// While the walk's calls wait, it adds threads, up to this many per job and
// this many in all: a share answers many requests at once, and a thread that
// waits does not compute. Never more than the descriptor budget allows.
constexpr int kWaitingThreadsPerJob = 8;
constexpr int kMostWaitingThreads = 64;
// Until the walk finds that its calls wait, one stat in this many is timed:
// two clock reads per stat cost a local disk more than a share would ever gain.
constexpr std::uint32_t kTimedStatEvery = 32;
constexpr std::uint32_t kQuickCallsTold = 16;
// How long the calling thread lets folders taken up gather before it calls back.
constexpr std::chrono::milliseconds kCallbackInterval(10);

// The text of a name, in a buffer that is reused.
void Decode(platform::NativeNameView name, std::u16string& text) {
  platform::FromNativeNameInto(name, text);
}

enum class FolderState : std::uint8_t {
  Pending,     // not (yet) searched: left out of the result
  Read,        // searched
  NotOpened,   // visited, but nothing of it was needed (folders only, at the depth limit)
  NotEntered,  // a link to a folder of the walk, or back onto its own path
  Unreadable,  // could not be opened or read
};

struct Candidate {
  platform::NativeNameView name;  // the system's form, in the folder's listing
  bool link = false;
  std::uint64_t device = 0, inode = 0;  // a link's target
};

struct Chunk {
  std::size_t records = 0;  // how many it put at its place in ChunkedFolder::records
  std::vector<Candidate> subfolders;
};

// A big folder while its chunks are being done.
struct ChunkedFolder {
  platform::FolderListing listing;
  // Each chunk's records, in order, from where its entries begin in the
  // listing: one vector for the folder, merged where it is.
  std::vector<FileRecord> records;
  platform::PatternFinds finds;  // what the mask's searches found in it
  bool handedOn = false;         // its subfolders were handed on before the chunks
  std::vector<Chunk> chunks;
  std::atomic<std::size_t> chunksLeft{0};
};

// One folder of the walk. Nodes stay until the walk has ended, so they are
// kept small; a big folder's chunks have a structure of their own.
struct Node : platform::FolderNode {
  Node* Parent() const { return static_cast<Node*>(parent); }

  std::u16string path;  // kept while it is needed
  // The subfolders visited, in the order the read gave them; in the
  // listing's order while a walk hands on parts, the first taken up first.
  Node* children = nullptr;
  std::uint32_t childCount = 0;
  std::uint32_t readIndex = 0;  // among its parent's subfolders, in the read's order
  Depth depth = 0;
  int phase = 0;  // 0: the real tree; each link entered later starts one more
  int error = 0;
  FolderState state = FolderState::Pending;
  bool link = false;
  bool hidden = false, system = false;  // the options it was taken up with
  std::uint64_t targetDevice = 0, targetInode = 0;
  std::vector<FileRecord> records;
  const platform::NativeNameChar* names = nullptr;  // of the records, in a worker's pool
  // Files: FolderPrimary of the path; every folder's while a walk hands on parts.
  std::vector<std::uint8_t> primary;
  std::vector<std::uint8_t> wholeKey;  // folders only, and links: WholeKey of the path
  // Its primary bytes were made of its parent's SubfolderKeyStart, their
  // first parentKeyLength bytes: its own is made of those and its name.
  bool keyJoined = false;
  std::uint32_t parentKeyLength = 0;
  std::unique_ptr<ChunkedFolder> chunked;
  const IgnoreFrame* ignore = nullptr;  // the ignore rules of its entries; none outside git
  std::uint64_t files = 0;              // counted files (foldersOnly with countFiles)
  std::int64_t bytes = 0;
};

// Folders in the listing's order of their entries (primary bytes of "path +
// blank"), any two told apart.
struct ByListingKey {
  bool operator()(const Node* a, const Node* b) const {
    const int r = platform::CompareSortKeys(a->primary.data(), a->primary.size(), b->primary.data(),
                                            b->primary.size());
    return r != 0 ? r < 0 : std::less<const Node*>()(a, b);
  }
};

// Whether `a` comes before `b` in the depth-first order of the folder tree
// (each folder's subfolders in the order its read gave them).
bool DepthFirstBefore(const Node* a, const Node* b) {
  const Node* x = a;
  const Node* y = b;
  while (x->depth > y->depth) x = x->Parent();
  while (y->depth > x->depth) y = y->Parent();
  if (x == y) return a->depth < b->depth;  // one holds the other
  while (x->Parent() != y->Parent()) {
    x = x->Parent();
    y = y->Parent();
  }
  return x->readIndex < y->readIndex;
}

// The nodes that one thread makes, the subfolders of a folder side by side,
// and their names' bytes, in large blocks: a walk of 50,000 folders makes as
// many nodes, and a block of its own each would cost their headers, their
// scattered frees, and memory that stays with the process when they are gone
// (a large block goes back to the system at once).
class NodeBlocks {
 public:
  NodeBlocks() = default;
  NodeBlocks(const NodeBlocks&) = delete;
  NodeBlocks& operator=(const NodeBlocks&) = delete;
  ~NodeBlocks() {
    for (const Block& b : blocks_) {
      for (std::size_t i = 0; i < b.used; ++i) b.nodes[i].~Node();
      ::operator delete(b.nodes);
    }
  }

  // `count` new nodes side by side.
  Node* Make(std::size_t count) {
    if (blocks_.empty() || blocks_.back().used + count > blocks_.back().size) {
      const std::size_t size = std::max(count, nodeBlock_ / sizeof(Node));
      nodeBlock_ = std::min(nodeBlock_ * 2, kLargestBlock);
      blocks_.push_back(Block{static_cast<Node*>(::operator new(size * sizeof(Node))), size, 0});
    }
    Block& b = blocks_.back();
    Node* first = b.nodes + b.used;
    for (std::size_t i = 0; i < count; ++i) new (first + i) Node();
    b.used += count;
    return first;
  }

  // A NUL-terminated copy of `bytes` that lives as long as the nodes.
  const platform::NativeNameChar* Name(platform::NativeNameView bytes) {
    if (bytes.size() + 1 > nameLeft_) {
      const std::size_t size = std::max(bytes.size() + 1, nameBlock_);
      nameBlock_ = std::min(nameBlock_ * 2, kLargestBlock);
      names_.push_back(std::make_unique_for_overwrite<platform::NativeNameChar[]>(size));
      nameFree_ = names_.back().get();
      nameLeft_ = size;
    }
    platform::NativeNameChar* at = nameFree_;
    std::copy(bytes.begin(), bytes.end(), at);
    at[bytes.size()] = 0;
    nameFree_ += bytes.size() + 1;
    nameLeft_ -= bytes.size() + 1;
    return at;
  }

 private:
  // Blocks grow to this size, so that a thread that makes few nodes takes little.
  static constexpr std::size_t kLargestBlock = 256 * 1024;
  struct Block {
    Node* nodes;
    std::size_t size;
    std::size_t used;
  };
  std::vector<Block> blocks_;
  std::vector<std::unique_ptr<platform::NativeNameChar[]>> names_;
  platform::NativeNameChar* nameFree_ = nullptr;
  std::size_t nameLeft_ = 0;
  std::size_t nodeBlock_ = 16 * 1024;
  std::size_t nameBlock_ = 4 * 1024;
};

struct Task {
  Node* node;
  std::size_t chunk;  // kWholeFolder for the folder itself
};
constexpr std::size_t kWholeFolder = static_cast<std::size_t>(-1);

// What each thread keeps for itself.
struct Worker {
  Worker(const EntryList& list, const MaskPatterns& mask)
      : sorter(list.KeyCollator(), list.CommonKeyPrefix()), patterns(mask) {}
  EntrySorter sorter;
  MaskPatterns patterns;  // the walk's compiled mask, shared; a folded name of its own
  NodeBlocks nodes;
  NamePool names;  // of the folders this thread searched; the list keeps them
  // Reused from folder to folder: a folder read, what the mask's searches
  // found in it, its records before the sort, a decoded name.
  platform::FolderListing listing;
  platform::PatternFinds finds;
  std::vector<FileRecord> found;
  std::u16string decoded;
  // The ignore rules of the folder being searched, and its path below the
  // work tree's top.
  FolderIgnoreCheck ignore;
  std::string relative;
  // The folder just searched, whose subfolders are handed on at once; the
  // first of them is this thread's next folder, taken without a turn at the stack.
  Node* searched = nullptr;
  Node* next = nullptr;
  std::uint32_t untimedStats = 0;  // since the last timed one
};

class Walk {
 public:
  Walk(const ScanRequest& request, EntryList& list)
      : request_(request),
        list_(list),
        options_(request.options),
        mask_(MaskPatterns::FromMaskItems(request.source.mask)),
        descriptors_(platform::FolderDescriptors::DefaultBudget()) {
    const int within =
        platform::FolderDescriptors::ThreadsWithin(platform::FolderDescriptors::DefaultBudget());
    threads_ = std::min(std::clamp(request.jobs, 1, 256), within);
    mostThreads_ = threads_ == 1 ? 1
                                 : std::max(threads_, std::min({threads_ * kWaitingThreadsPerJob,
                                                                kMostWaitingThreads, within}));
    threadCount_.store(threads_);
    counting_ = request.foldersOnly && request.countFiles;
    wantFiles_ = (!request.foldersOnly || counting_) && !mask_.MatchesNothing();
    handsOnParts_ = request.onListedPart && !request.foldersOnly && threads_ > 1;
    if (request.gitIgnore) ignoreRules_ = std::make_unique<WalkIgnoreRules>(request.source.folder);
    TakeOptions();
  }

  void Run(ScanResult& result) {
    Worker& own = workers_.emplace_back(list_, mask_);
    Node& root = *own.nodes.Make(1);
    root.name = own.nodes.Name(platform::ToNativeName(request_.source.folder));
    root.path = request_.source.folder;
    root_ = &root;
    if (handsOnParts_) {
      root.primary = own.sorter.FolderPrimary(root.path);
      TakeUpUnfinished(std::span<Node>(&root, 1));
    }
    Push(Task{&root, kWholeFolder});
    if (threads_ == 1) {
      RunAlone(own);
    } else {
      RunWithThreads();
    }
    result.stopped = stop_.load();
    if (handsOnParts_) {
      AssembleRest(result);
    } else {
      Assemble(result);
    }
    for (Worker& worker : workers_) list_.KeepNames(std::move(worker.names));
  }

 private:
  // --- the options and the callback (calling thread only) ---

  void TakeOptions() {
    const unsigned bits = (options_.Hidden() ? 1u : 0u) | (options_.System() ? 2u : 0u);
    optionsSnapshot_.store(bits, std::memory_order_relaxed);
  }

  // The caller's turn for a folder about to be searched: the caller may
  // handle its own events here, so that a long walk can be watched, its
  // options changed and the walk stopped while it runs.
  bool CallBack(std::u16string_view folder) {
    if (request_.onFolder) {
      const ScanProgress progress{static_cast<std::int32_t>(searched_.load()), found_.load(),
                                  folder};
      if (!request_.onFolder(progress)) {
        stop_.store(true);
        return false;
      }
    }
    TakeOptions();
    return true;
  }

  // --- scheduling ---

  void Push(const Task& task) {
    std::lock_guard<std::mutex> guard(mutex_);
    Queue(task);
    StartThreadsForTasks();
    work_.notify_one();
  }

  // With mutex_ held: the queue of tasks, the next one at the back. Last in,
  // first out, which walks the tree depth-first; while the walk hands on
  // parts, kept in the order of taking: any chunk of a big folder first, then
  // the folder first in the listing's order, so that what comes first is
  // finished first. Depth-first would leave a folder such as "a b" (a blank
  // sorts before "/") waiting below all of "a/...", and everything listed
  // after it waiting in memory. A folder's subfolders mostly come before
  // everything queued, each taking its place at the back after one comparison.
  static bool TakenBefore(const Task& a, const Task& b) {
    if ((a.chunk == kWholeFolder) != (b.chunk == kWholeFolder)) return a.chunk != kWholeFolder;
    return a.chunk == kWholeFolder && ByListingKey()(a.node, b.node);
  }
  void Queue(const Task& task) {
    if (!handsOnParts_ || tasks_.empty() || TakenBefore(task, tasks_.back())) {
      tasks_.push_back(task);
      return;
    }
    const auto at =
        std::upper_bound(tasks_.begin(), tasks_.end(), task,
                         [](const Task& a, const Task& b) { return TakenBefore(b, a); });
    tasks_.insert(at, task);
  }
  Task Take() {
    const Task task = tasks_.back();
    tasks_.pop_back();
    return task;
  }

  // With mutex_ held: a thread for each task queued that no waiting thread
  // will take, as far as the threads allowed now go. Threads start only as
  // work appears, so a walk of a small tree runs on few, whatever the jobs.
  void StartThreadsForTasks() {
    if (!withThreads_ || finished_) return;
    const std::size_t allowed = static_cast<std::size_t>(threadCount_.load());
    // Each waiting thread takes one task, and so does each thread started here.
    for (std::size_t taken = idle_; startedThreads_.size() < allowed && tasks_.size() > taken;
         ++taken) {
      Worker& worker = workers_.emplace_back(list_, mask_);
      startedThreads_.push_back(
          platform::StartWorkerThread([this, &worker] { WorkerLoop(worker); }));
    }
  }

  // Hands on the subfolders of the folder `self` searched, with mutex_ held;
  // with `keep` the first one that is no link stays with `self` as its next
  // folder.
  void PushChildren(Worker& self, bool keep) {
    self.next = nullptr;
    if (self.searched == nullptr) return;
    Node& node = *self.searched;
    self.searched = nullptr;
    for (std::size_t i = 0; keep && i < node.childCount; ++i) {
      if (!node.children[i].link) {
        self.next = &node.children[i];
        break;
      }
    }
    PushChildrenOf(node, self.next);
  }

  // With mutex_ held: last first, so that the first subfolder is taken up
  // next (depth-first); links wait for their turn between the parts of the walk.
  void PushChildrenOf(Node& node, const Node* kept) {
    int added = 0;
    for (std::size_t i = node.childCount; i-- > 0;) {
      Node* child = &node.children[i];
      if (child->link) {
        links_.push_back(child);
      } else if (child != kept) {
        Queue(Task{child, kWholeFolder});
        ++added;
      }
    }
    StartThreadsForTasks();
    const int threads = threadCount_.load(std::memory_order_relaxed);
    for (int i = 0; i < std::min(added, threads); ++i) work_.notify_one();
  }

  void RunAlone(Worker& self) {
    for (;;) {
      for (;;) {
        Task task;
        {
          std::lock_guard<std::mutex> guard(mutex_);
          if (tasks_.empty()) break;
          task = Take();
        }
        if (!stop_.load() && task.chunk == kWholeFolder && !CallBack(task.node->path)) continue;
        Execute(self, task);
        std::lock_guard<std::mutex> guard(mutex_);
        PushChildren(self, false);
      }
      if (stop_.load() || !EnterNextLink()) return;
    }
  }

  // More threads allowed while most stats since the last turn waited and
  // folders are waiting to be taken up: twice as many, or at once as many as
  // allowed when none was quick.
  int ThreadsToAdd(bool queued) {
    const std::uint32_t slow = slowCalls_.exchange(0), quick = quickCalls_.exchange(0);
    const int threads = threadCount_.load();
    if (!queued || slow < 2 || slow <= quick || threads >= mostThreads_) return 0;
    waiting_.store(true);
    const int added =
        quick == 0 ? mostThreads_ - threads : std::min(threads, mostThreads_ - threads);
    threadCount_.store(threads + added);
    return added;
  }

  void RunWithThreads() {
    std::unique_lock<std::mutex> lock(mutex_);
    withThreads_ = true;
    StartThreadsForTasks();  // the start folder's
    for (;;) {
      // The folders taken up meanwhile are passed on in batches: a wake-up
      // per folder would cost the threads more than the callback does.
      wake_.wait_for(lock, kCallbackInterval, [&] { return tasks_.empty() && running_ == 0; });
      // Every folder taken up so far has its event by now: a worker adds it
      // before it lets go of the folder.
      const bool idle = tasks_.empty() && running_ == 0;
      if (!stop_.load() && ThreadsToAdd(!tasks_.empty()) > 0) StartThreadsForTasks();
      lock.unlock();
      std::vector<std::u16string> events;
      {
        std::lock_guard<std::mutex> guard(eventsMutex_);
        events.swap(events_);
      }
      for (const std::u16string& folder : events) {
        if (!stop_.load()) CallBack(folder);
      }
      if (handsOnParts_ && !stop_.load()) HandOnReady();
      lock.lock();
      if (!idle || !events.empty() || !tasks_.empty() || running_ > 0) continue;
      if (stop_.load()) break;
      lock.unlock();
      const bool entered = EnterNextLink();
      lock.lock();
      if (!entered && tasks_.empty() && running_ == 0) break;
    }
    finished_ = true;
    work_.notify_all();
    std::vector<std::jthread> threads = std::move(startedThreads_);
    lock.unlock();
    threads.clear();  // joins them
  }

  // One turn at mutex_ per folder: handing on the subfolders of the one
  // searched, and taking the next unless one of them was kept.
  void WorkerLoop(Worker& self) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Task task;
      if (self.next != nullptr) {
        task = Task{self.next, kWholeFolder};
        self.next = nullptr;
      } else {
        ++idle_;
        work_.wait(lock, [&] { return !tasks_.empty() || finished_; });
        --idle_;
        if (tasks_.empty()) return;
        task = Take();
        ++running_;
      }
      lock.unlock();
      if (task.chunk == kWholeFolder && !stop_.load() && request_.onFolder) {
        std::u16string folder = task.node->path;
        std::lock_guard<std::mutex> guard(eventsMutex_);
        events_.push_back(std::move(folder));
      }
      Execute(self, task);
      lock.lock();
      PushChildren(self, !stop_.load());
      if (self.next == nullptr) {
        --running_;
        if (tasks_.empty() && running_ == 0) wake_.notify_one();
      }
    }
  }

  // --- links, between the parts of the walk ---

  // Decides the links found so far in the key order of their paths: a link
  // to a folder of the walk is listed as that folder and not entered; the
  // first other one is entered, as a part of the walk of its own. False when
  // no link is left to enter.
  bool EnterNextLink() {
    auto later = [](const Node* a, const Node* b) {
      const int r = platform::CompareSortKeys(a->wholeKey.data(), a->wholeKey.size(),
                                              b->wholeKey.data(), b->wholeKey.size());
      return r != 0 ? r > 0 : a->path > b->path;
    };
    std::priority_queue<Node*, std::vector<Node*>, decltype(later)> pending(later);
    {
      std::lock_guard<std::mutex> guard(mutex_);
      for (Node* n : links_) pending.push(n);
      links_.clear();
    }
    bool entered = false;
    while (!pending.empty() && !entered) {
      Node* link = pending.top();
      pending.pop();
      if (!CallBack(link->path)) break;
      bool walked = false;
      {
        std::lock_guard<std::mutex> guard(walkedMutex_);
        walked = walked_.contains({link->targetDevice, link->targetInode});
      }
      if (walked) {
        link->state = FolderState::NotEntered;
        searched_.fetch_add(1);
        DropPathUnlessNeeded(*link);
        if (handsOnParts_) TakeUpFinished(*link);
        continue;
      }
      link->phase = ++phase_;
      if (NeedsReading(*link)) descriptors_.ExpectChild(*link->Parent());
      Push(Task{link, kWholeFolder});
      entered = true;
    }
    std::lock_guard<std::mutex> guard(mutex_);
    while (!pending.empty()) {
      links_.push_back(pending.top());
      pending.pop();
    }
    return entered;
  }

  // --- searching one folder (any thread) ---

  bool Descends(const Node& node) const {
    return !request_.depthLimit || node.depth <= *request_.depthLimit;
  }
  bool NeedsReading(const Node& node) const { return wantFiles_ || Descends(node); }

  void Execute(Worker& self, const Task& task) {
    if (task.chunk != kWholeFolder) {
      DoChunk(self, *task.node, task.chunk);
    } else if (!stop_.load()) {
      SearchFolder(self, *task.node);
    }
  }

  void Complete(Node& node, FolderState state) {
    node.state = state;
    searched_.fetch_add(1);
    found_.fetch_add(node.records.size());
    DropPathUnlessNeeded(node);
    // Last: once taken up, the calling thread may hand the folder on.
    if (handsOnParts_) TakeUpFinished(node);
  }

  void DropPathUnlessNeeded(Node& node) {
    const bool needed =
        request_.foldersOnly || node.state == FolderState::Unreadable || !node.records.empty();
    if (!needed) std::u16string().swap(node.path);
  }

  bool OnOwnPath(const Node& node) const {
    for (const Node* up = node.Parent(); up != nullptr; up = up->Parent()) {
      if (up->identified && up->device == node.device && up->inode == node.inode) return true;
    }
    return false;
  }

  // Registers an opened folder; false when it must not be entered: a folder
  // walked by an earlier part of the walk, or one on its own path (a mount
  // that loops).
  bool Register(const Node& node) {
    if (!node.identified) return true;
    std::lock_guard<std::mutex> guard(walkedMutex_);
    const auto [it, inserted] = walked_.try_emplace({node.device, node.inode}, node.phase);
    if (inserted || node.link) return true;
    return it->second == node.phase && !OnOwnPath(node);
  }

  void SearchFolder(Worker& self, Node& node) {
    if (request_.foldersOnly) node.wholeKey = self.sorter.WholeKey(node.path);
    if (!NeedsReading(node)) {
      Complete(node, FolderState::NotOpened);
      return;
    }
    int error = 0;
    const platform::FolderRef fd = descriptors_.Open(node, error);
    if (fd == platform::kNoFolder) {
      node.error = error;
      Complete(node, FolderState::Unreadable);
      return;
    }
    if (!Register(node) || (request_.oneFileSystem && OnAnotherFileSystem(node))) {
      descriptors_.Finish(node);
      Complete(node, FolderState::NotEntered);
      return;
    }
    const unsigned options = optionsSnapshot_.load(std::memory_order_relaxed);
    node.hidden = (options & 1u) != 0;
    node.system = (options & 2u) != 0;
    platform::FolderListing& listing = self.listing;
    if (!platform::ReadAllEntries(fd, listing, error, &stop_)) {
      descriptors_.Finish(node);
      if (stop_.load()) return;  // left out
      node.error = error;
      Complete(node, FolderState::Unreadable);
      return;
    }
    if (ignoreRules_) TakeUpIgnoreRules(self, node, fd, listing);
    // Where the system finds the mask's files (Windows), its searches of
    // this folder; the subfolders still come from the read above.
    if (wantFiles_ && mask_.SearchesFolders() && !mask_.SearchFolder(fd, self.finds, &stop_)) {
      descriptors_.Finish(node);
      return;  // stopped: left out
    }
    // Where the listing tells the subfolders by type, they are handed on
    // before the files are stat'ed: where a stat waits (a share), the walk
    // below them need not wait for it.
    const bool handedOn = FoldersKnownByType(node, listing);
    std::vector<Candidate> subfolders;
    if (handedOn) {
      CollectFolders(self, node, listing, subfolders);
      descriptors_.ExpectChild(node, MakeChildren(self, node, subfolders));
      std::lock_guard<std::mutex> guard(mutex_);
      PushChildrenOf(node, nullptr);
    }
    const std::size_t count = listing.entries.size();
    const int threads = threadCount_.load(std::memory_order_relaxed);
    const std::size_t least =
        waiting_.load(std::memory_order_relaxed) ? kMinWaitingChunk : kMinChunk;
    const std::size_t chunkSize =
        std::max(least, count / (static_cast<std::size_t>(threads) * 4) + 1);
    if (threads == 1 || count <= chunkSize) {
      self.found.clear();
      self.found.reserve(count);
      if (!SearchEntries(self, node, listing, self.finds, 0, count, self.found,
                         handedOn ? nullptr : &subfolders)) {
        descriptors_.Finish(node);
        return;
      }
      const platform::NativeNameChar* names = listing.names.data();
      std::vector<FileRecord> records;
      if (counting_) {
        records = Counted(node, self.found);  // counted files keep no records
      } else if (self.found.size() < kKeptInPlace) {
        records = self.sorter.Sorted(node.path, names, self.found);
      } else {
        // A big folder's records are sorted where they are and handed on
        // as they are, its read's names kept without a copy (a long text
        // keeps its place when moved, so `names` and `subfolders` stay valid).
        records.swap(self.found);
        self.sorter.Sort(node.path, names, records);
      }
      // The names of the records are the folder's read, kept as they are.
      if (!records.empty()) {
        node.names = listing.names.size() < kKeptInPlace
                         ? self.names.Add(listing.names)
                         : self.names.Adopt(std::move(listing.names));
      }
      Finalize(self, node, std::move(records), subfolders, handedOn);
      // What a big folder grew stays with the thread no longer.
      if (self.found.capacity() > 4 * kKeptInPlace) std::vector<FileRecord>().swap(self.found);
      if (listing.entries.capacity() > 4 * kKeptInPlace) listing = platform::FolderListing();
      return;
    }
    // A big folder: its chunks are stat'ed and sorted by whichever threads
    // are free, and the last one done merges them.
    const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
    node.chunked = std::make_unique<ChunkedFolder>();
    node.chunked->listing = std::move(listing);
    node.chunked->records.resize(count);
    listing = platform::FolderListing();
    std::swap(node.chunked->finds, self.finds);
    node.chunked->chunks.resize(chunks);
    node.chunked->chunksLeft.store(chunks);
    node.chunked->handedOn = handedOn;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      for (std::size_t c = chunks; c-- > 1;) Queue(Task{&node, c});
      StartThreadsForTasks();
      work_.notify_all();
    }
    DoChunk(self, node, 0);
  }

  void DoChunk(Worker& self, Node& node, std::size_t index) {
    ChunkedFolder& folder = *node.chunked;
    if (!stop_.load()) {
      const std::size_t count = folder.listing.entries.size();
      const std::size_t size = (count + folder.chunks.size() - 1) / folder.chunks.size();
      const std::size_t begin = index * size, end = std::min(count, begin + size);
      Chunk& chunk = folder.chunks[index];
      self.found.clear();
      if (SearchEntries(self, node, folder.listing, folder.finds, begin, end, self.found,
                        folder.handedOn ? nullptr : &chunk.subfolders)) {
        if (!counting_) self.sorter.Sort(node.path, folder.listing.names.data(), self.found);
        std::copy(self.found.begin(), self.found.end(),
                  folder.records.begin() + static_cast<std::ptrdiff_t>(begin));
        chunk.records = self.found.size();
      }
    }
    if (folder.chunksLeft.fetch_sub(1) != 1) return;
    // The last chunk: merge them all.
    if (stop_.load()) {
      node.chunked.reset();
      descriptors_.Finish(node);
      return;
    }
    // The chunks' records side by side, then merged in place.
    std::vector<Candidate> subfolders;
    std::vector<std::uint32_t> runEnds;
    const std::size_t size = (folder.listing.entries.size() + folder.chunks.size() - 1) /
                             std::max<std::size_t>(folder.chunks.size(), 1);
    std::size_t kept = 0;
    for (std::size_t c = 0; c < folder.chunks.size(); ++c) {
      if (kept != c * size) {  // moved down over what the chunks before left free
        const auto from = folder.records.begin() + static_cast<std::ptrdiff_t>(c * size);
        std::copy(from, from + static_cast<std::ptrdiff_t>(folder.chunks[c].records),
                  folder.records.begin() + static_cast<std::ptrdiff_t>(kept));
      }
      kept += folder.chunks[c].records;
      runEnds.push_back(static_cast<std::uint32_t>(kept));
      subfolders.insert(subfolders.end(), folder.chunks[c].subfolders.begin(),
                        folder.chunks[c].subfolders.end());
    }
    folder.chunks.clear();
    std::vector<FileRecord> merged = std::move(folder.records);
    merged.resize(kept);
    if (counting_) {
      merged = Counted(node, merged);  // counted files keep no records
    } else {
      if (merged.capacity() > 2 * kept) merged.shrink_to_fit();
      self.sorter.MergeRuns(node.path, folder.listing.names.data(), merged, runEnds);
    }
    // The names of the records: the folder's read, kept without a copy (a
    // long text keeps its place when moved, so `subfolders` stay valid).
    if (!merged.empty()) node.names = self.names.Adopt(std::move(folder.listing.names));
    Finalize(self, node, std::move(merged), subfolders, folder.handedOn);
    node.chunked.reset();  // the calling thread never looks at it
  }

  // Whether the types the listing gives tell every entry that may be a
  // subfolder: no link and no entry of unknown type, which only a stat tells.
  bool FoldersKnownByType(const Node& node, const platform::FolderListing& listing) const {
    if (!Descends(node)) return true;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      if (listing.entries[i].kind == EntryKind::Unknown &&
          (node.hidden || !platform::ListedAsHidden(listing, i))) {
        return false;
      }
    }
    return true;
  }

  // The subfolders of a folder whose listing tells them by type.
  void CollectFolders(Worker& self, const Node& node, const platform::FolderListing& listing,
                      std::vector<Candidate>& subfolders) {
    if (!Descends(node)) return;
    FolderIgnoreCheck& ignore = IgnoreCheckOf(self, node);
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      if (listing.entries[i].kind != EntryKind::Folder) continue;
      // A hidden folder only with hidden entries.
      if (platform::ListedAsHidden(listing, i) && !node.hidden) continue;
      const platform::NativeNameView name = listing.Name(i);
      if (self.patterns.HasExclusions()) {
        Decode(name, self.decoded);
        if (self.patterns.Excludes(self.decoded)) continue;
      }
      if (ignore.Active() && ignore.Ignored(name, true)) continue;
      subfolders.push_back(Candidate{name});
    }
  }

  // The files and subfolders of entries [begin, end) of the folder's
  // listing (the files alone without `subfolders`), `finds` what the mask's
  // searches found in it; false when the walk was stopped meanwhile.
  bool SearchEntries(Worker& self, const Node& node, const platform::FolderListing& listing,
                     const platform::PatternFinds& finds, std::size_t begin, std::size_t end,
                     std::vector<FileRecord>& records, std::vector<Candidate>* subfolders) {
    const platform::FolderRef fd = node.fd;
    const bool descend = Descends(node) && subfolders != nullptr;
    MaskPatterns& mask = self.patterns;
    FolderIgnoreCheck& ignore = IgnoreCheckOf(self, node);
    // The stats are timed while more threads could be added: one in
    // kTimedStatEvery until the walk found that its calls wait, then every
    // one. (A single slow stat says nothing: on a busy machine a stat that
    // lost its processor takes as long as one on a share.)
    const bool timed = threadCount_.load(std::memory_order_relaxed) < mostThreads_;
    const bool timeEvery = waiting_.load(std::memory_order_relaxed);
    std::uint32_t quick = 0;
    auto stat = [&](auto&& call) {
      if (!timed || (!timeEvery && ++self.untimedStats < kTimedStatEvery)) return call();
      self.untimedStats = 0;
      const auto start = std::chrono::steady_clock::now();
      const bool found = call();
      if (std::chrono::steady_clock::now() - start < kWaitingCall) {
        // Told now and then, not only at the end of a big folder's chunk:
        // a turn that saw a slow call or two and none of the quick ones
        // would add threads where no call waits.
        if (++quick == kQuickCallsTold) {
          quickCalls_.fetch_add(quick, std::memory_order_relaxed);
          quick = 0;
        }
      } else {
        slowCalls_.fetch_add(1, std::memory_order_relaxed);  // told at once: rare where it is quick
      }
      return found;
    };
    for (std::size_t i = begin; i < end; ++i) {
      if (stop_.load(std::memory_order_relaxed)) return false;
      const platform::FolderListing::Entry& e = listing.entries[i];
      const platform::NativeNameView name = listing.Name(i);
      const platform::NativeNameChar* cname = listing.CName(i);
      const bool hiddenEntry = platform::ListedAsHidden(listing, i);
      EntryKind kind = e.kind;
      EntryStatus status;
      bool known = false;  // status holds this entry's data, links followed
      std::u16string& text = self.decoded;
      bool decoded = false;
      // Links are no folders to git: their own rules decide them.
      if (wantFiles_ && kind != EntryKind::Folder && (node.hidden || !hiddenEntry) &&
          !(ignore.Active() && ignore.Ignored(name, false))) {
        // Every name passes a mask such as "*.*": it need not be read as text.
        const bool every = mask.TakesEveryName();
        if (!every) {
          Decode(name, text);
          decoded = true;
        }
        if (every || mask.AnyFound(finds, name, text)) {
          if (!stat([&] { return platform::StatListedEntry(fd, listing, i, status); })) {
            continue;  // gone meanwhile
          }
          known = true;
          kind = status.kind;
          const std::uint32_t attr = AttributesOf(name, status);
          if (Admitted(attr, node.hidden, node.system, false)) {
            records.push_back(MakeFileRecord(listing, i, status, attr));
          }
        }
      }
      if (!descend || kind == EntryKind::File || kind == EntryKind::Other) continue;
      if (hiddenEntry && !node.hidden) continue;  // a hidden folder only with hidden entries
      bool link = e.link, isFolder = e.kind == EntryKind::Folder;
      if (e.kind == EntryKind::Unknown) {
        if (!link) {
          // The listing does not tell: a link, or a folder itself?
          EntryStatus itself;
          if (!stat([&] { return platform::StatEntryItself(fd, cname, itself, link); })) {
            continue;
          }
          isFolder = !link && itself.kind == EntryKind::Folder;
        }
        if (link) {
          if (!known && !stat([&] { return platform::StatListedEntry(fd, listing, i, status); })) {
            continue;
          }
          known = true;
          isFolder = status.kind == EntryKind::Folder;
        }
      }
      if (!isFolder) continue;
      if (!decoded) Decode(name, text);
      if (mask.HasExclusions() && mask.Excludes(text)) continue;
      if (ignore.Active() && ignore.Ignored(name, !link)) continue;
      Candidate c;
      c.name = name;
      c.link = link;
      if (link) {
        c.device = status.device;
        c.inode = status.inode;
      }
      subfolders->push_back(c);
    }
    if (quick > 0) quickCalls_.fetch_add(quick, std::memory_order_relaxed);
    return true;
  }

  // Adds `records` to the counts of `node` (folders only, their files
  // counted); nothing of them is kept.
  static std::vector<FileRecord> Counted(Node& node, const std::vector<FileRecord>& records) {
    for (const FileRecord& r : records) {
      ++node.files;
      node.bytes = r.size > std::numeric_limits<std::int64_t>::max() - node.bytes
                       ? std::numeric_limits<std::int64_t>::max()
                       : node.bytes + r.size;
    }
    return {};
  }

  // --- what git ignores, and other file systems ---

  // Whether an opened folder lies on another file system than the start.
  bool OnAnotherFileSystem(const Node& node) const {
    return &node != root_ && node.identified && root_->identified && node.device != root_->device;
  }

  // The rules for the entries of a folder just read: its parent's (the
  // start's: those of the work tree above it), a repository of its own
  // where it holds one, and its own ".gitignore" over them.
  void TakeUpIgnoreRules(Worker& self, Node& node, platform::FolderRef fd,
                         const platform::FolderListing& listing) {
    const IgnoreFrame* frame =
        node.Parent() != nullptr ? node.Parent()->ignore : ignoreRules_->Start();
    bool repository = false, ignoreFile = false;
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
      const platform::NativeNameView name = listing.Name(i);
      repository = repository || IsAsciiName(name, ".git");
      ignoreFile = ignoreFile || IsAsciiName(name, ".gitignore");
    }
    if (repository && &node != root_) {
      if (const IgnoreFrame* own = ignoreRules_->RepositoryAt(node.path, node.depth)) frame = own;
    }
    if (frame != nullptr && ignoreFile) {
      std::string bytes;
      const platform::NativeName file = platform::ToNativeName(u".gitignore");
      if (platform::ReadRegularFileAt(fd, file.c_str(), bytes, GitWorkTree::kMostIgnoreFileBytes,
                                      false)) {
        RelativePath(node, *frame, self.relative);
        frame = ignoreRules_->WithIgnoreFile(*frame, bytes, self.relative);
      }
    }
    node.ignore = frame;
  }

  // The thread's check of the rules of `node`, ready for its entries.
  FolderIgnoreCheck& IgnoreCheckOf(Worker& self, const Node& node) {
    self.relative.clear();
    if (node.ignore != nullptr && node.ignore->NeedsPath()) {
      RelativePath(node, *node.ignore, self.relative);
    }
    self.ignore.Reset(node.ignore, self.relative);
    return self.ignore;
  }

  // The path of `node` below the top of the work tree of `frame`, as git
  // writes it ("a/b"; empty at the top).
  static void RelativePath(const Node& node, const IgnoreFrame& frame, std::string& out) {
    const int top = std::max(frame.TopDepth(), 0);
    std::vector<const Node*> below;
    for (const Node* n = &node; n != nullptr && n->depth > top; n = n->Parent()) below.push_back(n);
    out = frame.TopDepth() < 0 ? frame.StartPath() : std::string();
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
      if (!out.empty()) out += '/';
      platform::AppendEncodedFileName(platform::FromNativeName((*it)->name), out);
    }
  }

  // Whether `name` is the ASCII name `ascii`; letter case aside on Windows,
  // whose file systems ignore it.
  static bool IsAsciiName(platform::NativeNameView name, std::string_view ascii) {
    if (name.size() != ascii.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
#ifdef _WIN32
      if (name[i] > 127 || std::tolower(static_cast<int>(name[i])) != ascii[i]) return false;
#else
      if (name[i] != ascii[i]) return false;
#endif
    }
    return true;
  }

  // The nodes of a folder's subfolders; returns how many of them will be opened.
  int MakeChildren(Worker& self, Node& node, const std::vector<Candidate>& subfolders) {
    int opens = 0;
    // The start of the subfolders' primary bytes, where they can be joined.
    std::vector<std::uint8_t> start;
    if (!subfolders.empty() && node.parent == nullptr) {
      start = self.sorter.SubfolderKeyStart(node.path);
    } else if (!subfolders.empty() && node.keyJoined &&
               node.primary.size() >= node.parentKeyLength) {
      // The path is the parent's, "/" and the name; a name holds no "/".
      const std::u16string_view path = node.path;
      start = self.sorter.SubfolderKeyStartOf(
          std::span<const std::uint8_t>(node.primary.data(), node.parentKeyLength),
          path.substr(path.rfind(u'/') + 1));
    }
    node.children = subfolders.empty() ? nullptr : self.nodes.Make(subfolders.size());
    node.childCount = static_cast<std::uint32_t>(subfolders.size());
    for (std::size_t i = 0; i < subfolders.size(); ++i) {
      const Candidate& c = subfolders[i];
      Node& child = node.children[i];
      child.parent = &node;
      child.name = self.nodes.Name(c.name);
      Decode(c.name, self.decoded);
      child.path = util::JoinFileName(node.path, self.decoded, u"");
      child.depth = node.depth + 1;
      child.phase = node.phase;
      child.link = c.link;
      child.targetDevice = c.device;
      child.targetInode = c.inode;
      if (child.link) {
        child.wholeKey = self.sorter.WholeKey(child.path);
      } else if (NeedsReading(child)) {
        ++opens;
      }
      child.readIndex = static_cast<std::uint32_t>(i);
      // Where the path is the parent's, "/" and the name, the primary bytes
      // are made of the parent's start and the name alone, not of the
      // whole long path (the same bytes).
      if (!start.empty() && child.path.size() == node.path.size() + 1 + self.decoded.size() &&
          child.path[node.path.size()] == u'/') {
        child.primary = self.sorter.SubfolderPrimary(start, self.decoded);
        child.keyJoined = true;
        child.parentKeyLength = static_cast<std::uint32_t>(start.size());
      } else if (handsOnParts_) {
        child.primary = self.sorter.FolderPrimary(child.path);
      }
    }
    if (handsOnParts_) {
      // Taken up in the listing's order, so that the part whose order is
      // final grows from the start.
      std::sort(node.children, node.children + node.childCount, [](const Node& a, const Node& b) {
        const int r = platform::CompareSortKeys(a.primary.data(), a.primary.size(),
                                                b.primary.data(), b.primary.size());
        return r != 0 ? r < 0 : a.readIndex < b.readIndex;
      });
      TakeUpUnfinished(std::span<Node>(node.children, node.childCount));
    }
    return opens;
  }

  // A folder searched: its entries in order, its subfolders made nodes and
  // taken up next (unless they were handed on already).
  void Finalize(Worker& self, Node& node, std::vector<FileRecord> records,
                const std::vector<Candidate>& subfolders, bool handedOn) {
    node.records = std::move(records);
    if (!node.records.empty() && node.primary.empty()) {
      node.primary = self.sorter.FolderPrimary(node.path);
    }
    descriptors_.Finish(node, handedOn ? 0 : MakeChildren(self, node, subfolders));
    if (node.records.empty() && !handsOnParts_) {
      // Made with its parent's subfolders, for its own and theirs: no longer needed.
      std::vector<std::uint8_t>().swap(node.primary);
    }
    Complete(node, FolderState::Read);
    if (!handedOn) self.searched = &node;
  }

  // --- the listing in parts, while the walk runs ---

  // Folders found, not searched in full yet: the listing's order is final
  // only before the first of them. Told to the calling thread, which keeps
  // the folders in order: the threads only queue what they tell.
  void TakeUpUnfinished(std::span<Node> nodes) {
    std::lock_guard<std::mutex> guard(partsMutex_);
    for (Node& n : nodes) told_.push_back(Told{&n, false});
  }

  // A folder searched in full, or decided (a link not entered).
  void TakeUpFinished(Node& node) {
    std::lock_guard<std::mutex> guard(partsMutex_);
    told_.push_back(Told{&node, true});
  }

  // The folders told since the last turn, in the order told (a folder is
  // told found before it can be told finished), into the ordered sets.
  void SortInTold() {
    {
      std::lock_guard<std::mutex> guard(partsMutex_);
      told_.swap(telling_);
    }
    for (const Told& t : telling_) {
      Node& node = *t.node;
      if (!t.finished) {
        // A path outside the common prefix has no primary bytes here: the
        // list orders such folders itself, at the end.
        if (node.primary.empty()) partsBroken_ = true;
        unfinished_.insert(&node);
      } else {
        unfinished_.erase(&node);
        if (!node.records.empty()) {
          searchedFolders_.insert(&node);
        } else {
          std::vector<std::uint8_t>().swap(node.primary);
        }
      }
    }
    telling_.clear();
  }

  // Whether the entries of the finished folder `f` come before all of the
  // unfinished folder `cut`, the first in the listing's order, and all of
  // those that may be found below the unfinished ones: strictly before it,
  // and not sharing runs with it (bytes that begin its own).
  static bool ListedBefore(const Node& f, const Node& cut) {
    const std::vector<std::uint8_t>& a = f.primary;
    const std::vector<std::uint8_t>& b = cut.primary;
    if (platform::CompareSortKeys(a.data(), a.size(), b.data(), b.size()) >= 0) return false;
    return !(a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin()));
  }

  // Hands on the finished folders whose order is final, once there are
  // enough of them (calling thread).
  void HandOnReady() {
    std::vector<Node*> ready;
    SortInTold();
    {
      if (partsBroken_) return;
      const Node* cut = unfinished_.empty() ? nullptr : *unfinished_.begin();
      std::size_t entries = 0;
      auto end = searchedFolders_.begin();
      for (; end != searchedFolders_.end() && (cut == nullptr || ListedBefore(**end, *cut));
           ++end) {
        entries += (*end)->records.size();
      }
      if (entries < request_.leastPartEntries) return;
      ready.assign(searchedFolders_.begin(), end);
      searchedFolders_.erase(searchedFolders_.begin(), end);
    }
    EntryList part(list_.SharedKeyCollator());
    part.SetCommonKeyPrefix(list_.CommonKeyPrefix());
    AddRuns(ready, part);
    part.PutInOrder(threads_);
    handedEntries_ += part.Count();
    if (!request_.onListedPart(part)) stop_.store(true);
  }

  // The folders' runs, added in the depth-first order of their folders (of
  // identical keys the entry of the folder first in it stays), each folder a
  // group of its own; the folders give them up.
  void AddRuns(std::vector<Node*>& folders, EntryList& list) {
    std::sort(folders.begin(), folders.end(), DepthFirstBefore);
    for (Node* node : folders) {
      list.AddFolderRun(std::move(node->path), ++handedGroups_, node->depth,
                        std::move(node->records), node->names, std::move(node->primary));
    }
  }

  // The rest of a walk that handed on parts: what it has not handed on
  // into the list (nothing more once stopped), the counts and the
  // unreadable folders.
  void AssembleRest(ScanResult& result) {
    std::int32_t searched = 0;
    std::vector<Node*> unreadable;
    EachFolderTakenUp([&](Node* node) {
      ++searched;
      if (node->state == FolderState::Unreadable) unreadable.push_back(node);
    });
    std::sort(unreadable.begin(), unreadable.end(), DepthFirstBefore);
    for (const Node* node : unreadable) {
      result.unreadable.push_back(UnreadableFolder{node->path, node->error});
    }
    result.foldersSearched = searched;
    result.entriesFound = handedEntries_;
    if (stop_.load()) return;
    SortInTold();
    std::vector<Node*> rest(searchedFolders_.begin(), searchedFolders_.end());
    searchedFolders_.clear();
    AddRuns(rest, list_);
  }

  // --- the result (calling thread, all threads ended) ---

  // Calls visit(node) for every folder not Pending, depth-first, each
  // folder's subfolders in the order of `children`.
  template <typename Visit>
  void EachFolderTakenUp(Visit visit) {
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
      Node* node = stack.back();
      stack.pop_back();
      if (node->state == FolderState::Pending) continue;
      for (std::size_t i = node->childCount; i-- > 0;) stack.push_back(&node->children[i]);
      visit(node);
    }
  }

  void Assemble(ScanResult& result) {
    // A stopped walk lists a prefix of the listing, by whole folders.
    const std::vector<bool> listed = stop_.load() ? ListedOfStopped() : std::vector<bool>();
    std::int32_t group = 0;
    std::size_t finished = 0;  // index among the folders not Pending, depth-first
    EachFolderTakenUp([&](Node* node) {
      if (!listed.empty() && !listed[finished++]) return;
      ++group;
      if (node->state == FolderState::Unreadable) {
        result.unreadable.push_back(UnreadableFolder{node->path, node->error});
      }
      if (request_.foldersOnly) {
        list_.AddFolderEntry(std::move(node->path), group, node->depth, std::move(node->wholeKey),
                             node->files, node->bytes);
      } else if (!node->records.empty()) {
        list_.AddFolderRun(std::move(node->path), group, node->depth, std::move(node->records),
                           node->names, std::move(node->primary));
      }
    });
    result.foldersSearched = group;
  }

  // Which folders searched in full a stopped walk lists, in the depth-first
  // order of Assemble. Paths dropped during the walk are made again here.
  std::vector<bool> ListedOfStopped() {
    CompletePrefix prefix(list_.KeyCollator(), request_.foldersOnly);
    std::vector<std::size_t> order;  // CompletePrefix's index of each finished folder
    std::u16string decoded;
    std::vector<Node*> stack{root_};
    while (!stack.empty()) {
      Node* node = stack.back();
      stack.pop_back();
      if (node->path.empty() && node->Parent() != nullptr) {
        Decode(node->name, decoded);
        node->path = util::JoinFileName(node->Parent()->path, decoded, u"");
      }
      if (node->state == FolderState::Pending) {
        prefix.AddUnfinished(node->path);
        continue;
      }
      order.push_back(prefix.AddFinished(node->path, !node->records.empty()));
      for (std::size_t i = node->childCount; i-- > 0;) stack.push_back(&node->children[i]);
    }
    std::vector<bool> listed(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) listed[i] = prefix.Lists(order[i]);
    return listed;
  }

  const ScanRequest& request_;
  EntryList& list_;
  const ScanOptionSource& options_;
  MaskPatterns mask_;
  std::unique_ptr<WalkIgnoreRules> ignoreRules_;  // with gitIgnore
  std::deque<Worker> workers_;                    // their nodes outlive the descriptors
  platform::FolderDescriptors descriptors_;
  int threads_ = 1;      // to begin with: the request's jobs, within the descriptor budget
  int mostThreads_ = 1;  // while the calls wait
  std::atomic<int> threadCount_{1};
  std::atomic<bool> waiting_{false};
  std::atomic<std::uint32_t> slowCalls_{0}, quickCalls_{0};  // timed stats since the last turn
  bool wantFiles_ = false;
  bool counting_ = false;  // folders only, their files counted
  Node* root_ = nullptr;

  std::atomic<unsigned> optionsSnapshot_{0};
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> searched_{0};
  std::atomic<std::size_t> found_{0};
  int phase_ = 0;

  std::mutex mutex_;
  std::condition_variable work_;  // tasks for the threads, or the end
  std::condition_variable wake_;  // the calling thread's turn
  std::vector<Task> tasks_;
  std::vector<Node*> links_;  // links found, not yet decided
  int running_ = 0;           // tasks taken and not done, a thread's kept next folder included
  std::size_t idle_ = 0;      // threads waiting for a task
  bool withThreads_ = false;  // the calling thread only calls back: workers search
  std::vector<std::jthread> startedThreads_;

  std::mutex eventsMutex_;
  std::vector<std::u16string> events_;  // folders taken up, for onFolder

  std::mutex walkedMutex_;
  absl::flat_hash_map<std::pair<std::uint64_t, std::uint64_t>, int> walked_;
  bool finished_ = false;

  // The listing handed on in parts (request_.onListedPart).
  bool handsOnParts_ = false;
  struct Told {
    Node* node;
    bool finished;  // else found
  };
  std::mutex partsMutex_;
  std::vector<Told> told_;  // by the threads, since the calling thread's last turn
  std::vector<Told> telling_;
  // The calling thread's alone:
  absl::btree_set<Node*, ByListingKey> unfinished_;       // found, not searched in full
  absl::btree_set<Node*, ByListingKey> searchedFolders_;  // searched, with entries, not handed on
  bool partsBroken_ = false;                              // a folder without primary bytes
  GroupNumber handedGroups_ = 0;
  std::size_t handedEntries_ = 0;
};

}  // namespace

void WalkTree(const ScanRequest& request, EntryList& list, ScanResult& result) {
  Walk(request, list).Run(result);
}

}  // namespace scanroll::listing
