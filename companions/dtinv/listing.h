// What the pages and dialogs show, as rows of text that serve the screen and the printer alike.
#pragma once

#include <string>
#include <vector>

#include "catalog.h"

namespace tamrel::dtinv {

struct Listing {
    std::vector<std::string> headers;
    std::vector<int> shares;  ///< Of the columns, on paper.
    std::vector<std::vector<std::string>> rows = {};

    void fill(ListControl list) const;
};

/// The fields that have a value.
Listing listFields(const ItemList& workstation, Category category);
Listing listSoftware(const SoftwareList& software, std::uint32_t choice);
Listing listSystemFiles(const SystemFileList& files);
Listing listTrackedFiles(const std::vector<invdb::TrackedFile>& files);
Listing listChanges(const ChangeLog& log);

std::vector<invdb::TrackedFile> loadTrackedFiles(const DetailServices& services, HWND window,
                                                 const ItemList& workstation);
SystemFileList loadSystemFiles(const DetailServices& services, HWND window, const ItemList& workstation);

/// Shows a listing in a dialog.
void showListing(HWND owner, std::string title, Listing listing);

}  // namespace tamrel::dtinv
