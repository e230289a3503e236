#pragma once

// The thread families of the bond quotes' modules on configured grids:
// the exchange's fixed-income platform, the interest-rate swaps and the
// broker's cash-bond quotes. Each names its log folder, configuration
// folder, cache folder and the module names of its envelopes.

#include "bond/base/uZrB1Module.h"

namespace bond::quotes {

// log/B1/SHBQ, configurations "BQSHUI", cache B1/BQSH, envelopes "BQSH".
inline constexpr base::TZrB1Module kSHBQModule{"SHBQ", "BQSHUI", "BQSH", "BQSH", "BQSH", "BQSH"};
// log/B1/Swap, configurations "SWAPUI" asked under "QMA", data under "Swap".
inline constexpr base::TZrB1Module kSwapModule{"Swap", "SWAPUI", "Swap", "QMA", "Swap", "Swap"};
// log/B1/SITICO, configurations "SITICOUI" under "QMA", cache and data "BQ".
inline constexpr base::TZrB1Module kSITICOModule{"SITICO", "SITICOUI", "BQ", "QMA", "BQ", "BQ"};

// The platform's today tabs refresh every 300 seconds at any hour; the
// swaps every 45 seconds in trading hours; the broker's page every 60.
inline constexpr int kSHBQRefreshSeconds = 300;
inline constexpr int kSwapRefreshSeconds = 45;
inline constexpr int kSITICORefreshSeconds = 60;

}  // namespace bond::quotes
