/*
 * Ties the help contexts of the module's menus, dialogs and windows to topics in its help file.
 * Code passes kHelpFile with a context, and the table in it gives the topic; the file choosers
 * pass a topic directly. The caption shared by the module's messages is kept here too.
 */
#pragma once

#include "tnl/module.h"

namespace tamrel::tinv {

constexpr const char* kCaption = "LAN Inventory";

// Contexts that code refers to by name; the table below also lists others by number alone.
enum HelpContext : std::uint16_t {
    kWindowContext = 107,
    kMenuContext = 3500,
    kConfigMenuContext = 3501,
    kTrackedViewerContext = 11000,
    kPrintRangeContext = 16000,
};

/// The topics of the file choosers, which have no context.
constexpr std::uint32_t kMergeTopic = 20005;
// Passed straight to the help call by the Save As chooser, without a look into the table.
constexpr std::uint32_t kSaveAsTopic = 20111;

// Pairs of context and topic, closed by an empty pair that marks the end, so new pairs go before
// it. Several contexts may lead to one topic, as 3000 and 3103 both lead to 20044. Some topics are
// given by number, so a renumbered topic has to be changed wherever it occurs.
inline constexpr TNL_HELPCONTEXT kHelpContexts[] = {{kMenuContext, 20823},
                                                    {kConfigMenuContext, 20824},
                                                    {3000, 20044},
                                                    {3002, 20045},
                                                    {3001, 20046},
                                                    {3003, 20047},
                                                    {8000, 20048},
                                                    {3004, 20049},
                                                    {3005, 20830},
                                                    {3101, 20045},
                                                    {3102, 20832},
                                                    {3103, 20044},
                                                    {kPrintRangeContext, 20006},
                                                    {2010, 20003},
                                                    {2011, 20004},
                                                    {2012, 20205},
                                                    {2013, kMergeTopic},
                                                    {kWindowContext, 20701},
                                                    {20009, 20009},
                                                    {20007, 20007},
                                                    {kTrackedViewerContext, 20603},
                                                    {}};
// Bundles the file name with the table, so callers pass one object and cannot mix contexts of
// different files.
inline constexpr TNL_HELPFILE kHelpFile{"TINV.HLP", kHelpContexts};

// The answers that the module and its windows give alike.
LRESULT answerMenuHelp(LPARAM instance);
// Both answers take the message's LPARAM unchanged, as INV_MDIWNDPROC passes it on.
LRESULT answerHelpFile(LPARAM record);

}  // namespace tamrel::tinv
