// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/ListingJob.h"

#include <chrono>
#include <utility>

namespace scanroll::ui {
namespace {

constexpr std::chrono::milliseconds kProgressInterval(100);  // at most ten a second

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
  listing::ScanRequest request(options);
  request.source = std::move(inputs.source);
  request.walkTree = inputs.walkTree;
  request.foldersOnly = inputs.foldersOnly;
  request.depthLimit = inputs.depthLimit;
  request.jobs = inputs.jobs;
  request.gitIgnore = inputs.gitIgnore;
  request.oneFileSystem = inputs.oneFileSystem;
  request.countFiles = inputs.countFiles;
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
  if (!waitWhileHeld()) {
    list->Clear();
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
