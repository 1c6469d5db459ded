#pragma once

#include "job_kit/description.h"
#include "section.h"

namespace tamrel::job {

/// The action that a section describes. A fault is left in the section.
DescribedAction readAction(Section& section, bool withBackups);

}  // namespace tamrel::job
