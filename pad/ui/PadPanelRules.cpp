#include "pad/ui/PadPanelRules.h"

#include <algorithm>
#include <charconv>

namespace pad::ui {

std::string LowestFreeComponentID(const std::vector<std::string>& AUsed) {
    for (int id = 1; id < 1000000; ++id)
        if (std::find(AUsed.begin(), AUsed.end(), std::to_string(id)) == AUsed.end())
            return std::to_string(id);
    return {};
}

std::optional<TDotCommand> ParseDotCommand(const std::string& AText) {
    TDotCommand::Kind kind;
    std::size_t start;
    if (AText.rfind("..", 0) == 0) {
        kind = TDotCommand::OpenPage;
        start = 2;
    } else if (AText.rfind(".", 0) == 0) {
        kind = TDotCommand::ActivateWindow;
        start = 1;
    } else {
        return std::nullopt;
    }
    const char* first = AText.data() + start;
    const char* last = AText.data() + AText.size();
    int n = 0;
    const auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc{} || end != last || first == last || n < 0)
        return std::nullopt;
    return TDotCommand{kind, n};
}

}  // namespace pad::ui
