// SPDX-License-Identifier: Apache-2.0
#pragma once
// nirs-vx31-tool stats --dir IN_DIR OUT: the statistics of every recording
// of a folder as one table (cohort/CohortTable.h), written through the
// safe writer, with progress and the converted/skipped/failed line on
// standard error.

#include <string>

#include "cohort/CohortTable.h"

namespace vx31::tool {

// Returns the exit status: 1 when the folder is none, the table cannot be
// written, or a recording could not be read (its row holds the error).
int runStatsFolder(const std::string& inDir, const std::string& out, CohortSettings settings);

// The default of --jobs: the processor count.
int defaultJobs();

}  // namespace vx31::tool
