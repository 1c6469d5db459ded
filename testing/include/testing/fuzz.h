#pragma once

// A fuzz target defines these two functions. Both run inside one TestSite that lasts for the whole run.

#include <vector>

#include "base/bytes.h"

namespace tamrel {

/// Sound inputs to start from, built in code.
std::vector<Bytes> fuzzSeeds();

/// Feeds one input to the code under test. A crash, a hang or a failed assertion is a finding.
void fuzzOne(ByteView input);

}  // namespace tamrel
