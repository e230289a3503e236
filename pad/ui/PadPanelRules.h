#pragma once

// The pure rules of the pad main panel: the id a new component instance
// gets on a page, and what a text typed into the key-input box asks for.

#include <optional>
#include <string>
#include <vector>

namespace pad::ui {

// The lowest positive integer below 1000000, as decimal text, that no id of
// AUsed is; empty when all are taken.
std::string LowestFreeComponentID(const std::vector<std::string>& AUsed);

struct TDotCommand {
    enum Kind { OpenPage, ActivateWindow } kind;
    int number;  // a 1-based page number, or a window id (0: the panel)
};
// "..3" opens page 3, ".2" activates window 2, ".0" the panel; anything
// else (no dot, no number, a number with more after it) asks for nothing.
std::optional<TDotCommand> ParseDotCommand(const std::string& AText);

}  // namespace pad::ui
