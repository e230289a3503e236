#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The binding document of a layout (the lines of its "cscript" component):
// which controls the script may use and the script's source. Qt-free.
namespace reportcentre::layout {

struct TControlRecord {
    std::string Name;       // "n": the component's name in the layout
    std::string Action;     // "d"
    std::string ClassType;  // "c"
};

class TFrameContainer {
public:
    // Parses the document; a fault goes to the report centre's log and keeps
    // what was read before it.
    explicit TFrameContainer(std::string_view ADocument);

    // The script's text followed by one line break; empty without a script.
    std::string GetScript() const;
    // Every record's name, each followed by a line break.
    std::string GetControlsName() const;
    const std::vector<TControlRecord>& Controls() const { return FControls; }
    bool HasScript() const { return FScript.has_value(); }
    const std::string& Document() const { return FMemo; }

private:
    std::string FMemo;
    std::optional<std::string> FScript;
    std::vector<TControlRecord> FControls;
};

}  // namespace reportcentre::layout
