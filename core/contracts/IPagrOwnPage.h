#pragma once

#include <filesystem>
#include <string>

// What a browser page of the shell can do for a page the host writes itself
// from its own template, every outside text in it escaped (a transform by
// the system's own style sheet, say): the page's command links act in the
// terminal. The page writes the file (aside, then renamed) and keeps what it
// wrote; the file vouches for its links while it holds exactly that, so
// nothing else under its name (a file a server sent, or one the program
// wrote from a server's text) ever does. Never for a text that holds outside
// markup. Found beside IZrPagrPage (dynamic_cast).
class IZrPagrOwnPage {
public:
    // Writes ABytes as AFile and shows it; false when it cannot be written.
    virtual bool ShowOwnPage(const std::filesystem::path& AFile, const std::string& ABytes) = 0;

protected:
    ~IZrPagrOwnPage() = default;
};
