// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scan of a refresh on a thread of its own, so that the window's thread
// stays free while a walk runs: it repaints, moves and answers, and a dialog
// opened meanwhile neither stops the walk nor holds it up. The scan's inputs
// are values taken from the controls when it starts; no worker reads a
// widget. Progress comes as queued signals, at most ten a second; the end
// as one queued signal.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "listing/EntryList.h"
#include "listing/FolderScan.h"

namespace scanroll::ui {

// What a scan lists, as the controls said when it started.
struct ScanInputs {
  listing::ScanParameters scan;
  bool hidden = false;
  bool system = false;
};

class ListingJob : public QObject {
  Q_OBJECT

 public:
  explicit ListingJob(QObject* parent = nullptr);
  // Stops a scan still running and waits for its thread.
  ~ListingJob() override;

  // Starts filling `list` as `inputs` say; the list is the job's until
  // finished() has come (or join() has returned). Not while one runs.
  void start(ScanInputs inputs, listing::EntryList& list);
  bool isRunning() const { return running_; }
  // Asks the running walk to stop: its threads end once their current
  // system calls return, and finished() follows.
  void stop();
  // Stops the scan and waits for its thread; no finished() comes for it.
  void join();
  // The result of the scan that finished.
  const listing::ScanResult& result() const { return result_; }

  // Tests: while held, a scan waits before it starts and at each folder
  // (a stop still ends it).
  void hold(bool held);

 signals:
  void progressed(std::int32_t foldersSearched, quint64 entriesFound);
  void finished();

 private:
  void run(ScanInputs inputs, listing::EntryList* list);
  // Waits while the job is held; false once stopped.
  bool waitWhileHeld();
  void onThreadDone(std::uint64_t scan);

  std::jthread thread_;
  bool running_ = false;    // the window's thread's view: started, finished() not yet handled
  std::uint64_t scan_ = 0;  // which start() the thread runs for
  listing::ScanResult result_;
  std::atomic<bool> stop_{false};
  std::mutex holdMutex_;
  std::condition_variable holdChanged_;
  bool held_ = false;
};

}  // namespace scanroll::ui
