#pragma once

// The active master page's capture of typed keys for its smart input, reached
// through the data-cube add-in's context; nothing happens without one.
namespace screener::pages {

void SetMasterKeyCapture(bool AOn);

}  // namespace screener::pages
