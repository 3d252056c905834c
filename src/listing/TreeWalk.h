// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder-tree mode of the scan: the walk below the request's folder, on
// the request's number of threads, into whole folders of the entry list.
//
// Worker threads open folders relative to an open ancestor (within one budget
// of descriptors for all of them), read them, stat their entries, decode the
// names, match the mask, admit hidden and system entries and put each
// folder's entries in order; a big folder is split into chunks that several
// threads stat and sort, then merged. The calling thread runs the request's
// per-folder callback and copies the hidden and system options for the
// folders taken up after it.
//
// The result does not depend on the number of threads or on which thread is
// first: real folders are walked where they lie; a link to a folder is entered
// only when its target is no folder of the walk already, links taken in the
// key order of their paths once everything before them is walked; the group
// numbers follow the depth-first order of the folder tree (each folder's
// subfolders in the order its read gave them), and of identical keys the
// entry of the folder first in that order stays.
#include "listing/EntryList.h"
#include "listing/FolderScan.h"

namespace scanroll::listing {

// Fills `list` (empty, its common prefix set to the start folder) and the
// counts, stop flag and unreadable folders of `result`.
void WalkTree(const ScanRequest& request, EntryList& list, ScanResult& result);

}  // namespace scanroll::listing
