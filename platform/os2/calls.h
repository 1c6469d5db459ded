#pragma once

#include <string>

#include "os2/simulation.h"

namespace tamrel::os2 {

// Every call of a stand-in begins here: it is counted, and gets the code with which a test wants it to fail.
Code enterCall(const std::string& call);

void keepMessage(SentMessage message);

namespace netware {
void forgetAttachments();
}

}  // namespace tamrel::os2
