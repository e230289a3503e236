#pragma once

// The command record of toolbar buttons and context-menu entries, and the
// process-wide counter of their dynamic command IDs (from 10000, never
// reset), which menus here and the quote widgets' toolbars share.

#include <cstdint>
#include <string>

namespace widgets {

struct TGPButtonCommand {
    std::string Caption;
    std::int32_t CommandID = 0;
    std::int32_t BindID = 0;
    std::string PropertyName;
    std::string PropertyValue;
    std::uint8_t PropertyType = 0;  // the property kind number
    bool bToggle = false;
    std::string func_enable_test;
    bool caption_with_childsel = false;
    bool bMenuItemBreak = false;
    std::string Permission;
    std::string s_doCommand;
};

// Answers the counter's value and adds one.
std::int32_t NewButtonCommandID();

}  // namespace widgets
