#pragma once

// The Qt parts of the file-data widgets: the progress window runs every
// download job, the detail form opens for a subject, and the tags of the
// widgets are registered.

namespace quotes::filedata {
// Into the widget registry and the widgets' services, once.
void RegisterFileDataUi();
}  // namespace quotes::filedata

// The above, and the stock chooser of the rating lists' container.
void registerStartupQuoteFileData();
