// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/ListingJob.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <utility>

namespace scanroll::ui {
namespace {

constexpr std::chrono::milliseconds kProgressInterval(100);  // at most ten a second

// Freed memory that the C library keeps for later goes back to the system
// where the library allows it (the walk's threads free in arenas of their own).
void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

ListingJob::ListingJob(QObject* parent) : QObject(parent) {}

ListingJob::~ListingJob() { join(); }

void ListingJob::start(ScanInputs inputs, listing::EntryList& list) {
  join();  // a thread that ended without its signal handled yet
  stop_.store(false);
  running_ = true;
  const std::uint64_t scan = ++scan_;
  thread_ = std::jthread([this, scan, inputs = std::move(inputs), &list]() mutable {
    run(std::move(inputs), &list);
    // Queued to the window's thread; dropped when the job is gone first.
    QMetaObject::invokeMethod(
        this, [this, scan] { onThreadDone(scan); }, Qt::QueuedConnection);
  });
}

void ListingJob::run(ScanInputs inputs, listing::EntryList* list) {
  const listing::FixedScanOptions options(inputs.hidden, inputs.system);
  listing::ScanRequest request(options, std::move(inputs.scan));
  auto lastProgress = std::chrono::steady_clock::now();
  request.onFolder = [&](const listing::ScanProgress& progress) {
    if (!waitWhileHeld()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastProgress >= kProgressInterval) {
      lastProgress = now;
      emit progressed(progress.foldersSearched, progress.entriesFound);
    }
    return !stop_.load();
  };
  // The listing before goes first, and the memory it held back to the
  // system, so that a refresh needs no more than the first listing did.
  list->Clear();
  returnFreeMemory();
  if (!waitWhileHeld()) {
    result_ = listing::ScanResult();
    result_.stopped = true;
    return;
  }
  result_ = listing::BuildEntryList(request, *list);
}

bool ListingJob::waitWhileHeld() {
  std::unique_lock<std::mutex> lock(holdMutex_);
  holdChanged_.wait(lock, [this] { return !held_ || stop_.load(); });
  return !stop_.load();
}

void ListingJob::stop() {
  {
    std::lock_guard<std::mutex> guard(holdMutex_);
    stop_.store(true);
  }
  holdChanged_.notify_all();
}

void ListingJob::join() {
  if (!thread_.joinable()) return;
  stop();
  thread_.join();
  running_ = false;
}

void ListingJob::hold(bool held) {
  {
    std::lock_guard<std::mutex> guard(holdMutex_);
    held_ = held;
  }
  holdChanged_.notify_all();
}

void ListingJob::onThreadDone(std::uint64_t scan) {
  // A scan that join() already ended, or one that start() replaced.
  if (scan != scan_ || !running_) return;
  if (thread_.joinable()) thread_.join();
  running_ = false;
  emit finished();
}

}  // namespace scanroll::ui
