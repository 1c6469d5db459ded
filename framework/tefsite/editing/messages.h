// What all the site manager's windows say to the user, and their help.
#pragma once

#include <string_view>

#include "editing/controls.h"
#include "tefsite/site_list.h"
#include "window/types.h"

namespace tamrel::tefsite {

constexpr std::string_view kCaption = "Administrator Site List";

/// The numbers that tell apart failures which the user can do nothing about.
enum InternalError {
    kNoSiteList = 101,
    kNoSelection = 104,
    kUnreadableForDelete = 105,
    kUnreadableTree = 106,
    kUnreadableSelection = 107,
    kInvalidConnection = 108,
};

/// Both beep.
void warn(HWND owner, std::string_view text);
void reportError(HWND owner, InternalError error, std::string_view text = "Error");

/// Whether the answer is Yes.
bool ask(HWND owner, std::string_view question, std::string_view caption = kCaption);

/// Whether a change of the database worked. If not, says so.
bool succeeded(HWND owner, SiteStatus status);

void setHelpContext(DialogId dialog);
void showHelp(HWND owner, DialogId dialog);

}  // namespace tamrel::tefsite
