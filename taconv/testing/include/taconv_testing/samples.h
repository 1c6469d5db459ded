// A small database of each kind of release 1.50. Each has OEM texts, and `more` may add records to it.
#pragma once

#include <functional>
#include <string>

#include "taconv_testing/old_file.h"
#include "tautil/item_list.h"

namespace tamrel::release150 {

using More = std::function<void(OldFile&)>;

/// Job 41 "Café menu" (normal priority) with two recipients, a copy and an edit action and a log of two
/// entries; job 42 "Urgent" (high), which has nothing; and one machine.
void writeJobQueue(const std::string& path, const More& more = {});

/// "Writer" (writer.exe, 3 seats, flags 5), authorized for ALICE and one station, and "Sheet" (flags 10).
void writeLicenses(const std::string& path, const More& more = {});
/// A request and a release of "Writer".
void writeUsageLog(const std::string& path, const More& more = {});

/// The publisher 7 and its applications 8 ("Writer", a main file) and 9.
void writeApplications(const std::string& path, const More& more = {});

/// Workstations 1 (ALICE) and 2 (BOB). Each has the applications above, a change set, a system item, and a
/// tracked file with trackedContents().
void writeInventory(const std::string& path, const More& more = {});
std::string workstationKey(int number);
std::string trackedContents(int number);
void addWorkstation(OldFile& file, int number, const Bytes& blob);
/// The item list of a workstation with an administrative item for the user, and a CPU item.
Bytes workstationBlob(int number, const char* user);
void addTrackedFile(OldFile& file, int number);

}  // namespace tamrel::release150
