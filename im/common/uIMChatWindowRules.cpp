/*
 * Computes a chat window's decisions from plain arguments and hands back values, so the caller
 * does the drawing, resizing and opening. The line builders escape names, times and notice text
 * before wrapping them in colour markup. Only the send-rate check keeps state, in its own
 * instance; the link check also consults the file system.
 */
#include "im/common/uIMChatWindowRules.h"

#include <algorithm>
#include <system_error>

#include "im/common/IMCommon.h"
#include "im/common/uIMChatMsgEncrypt.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace im {

bool TChatInstance::IsSendTooFast(std::int64_t ANowMs) {
    if (FTimeCounts < 5) {
        FTimes[FTimeCounts++] = ANowMs;
        return false;
    }
    // Drops the oldest time to make room for the new one. A refused send is recorded too, so
    // hurried retries keep being refused.
    std::copy(FTimes + 1, FTimes + 5, FTimes);
    FTimes[4] = ANowMs;
    // True when the five latest times span under 1000 ms: sends at 0, 100, 200, 300, 400 and 500
    // leave 100 to 500, and 400 / 5 = 80.
    return (FTimes[4] - FTimes[0]) / 5 < 200;
}

std::string ChatNoticeLine(std::string_view AText) {
    return WrapInBreakDiv(ColorFontText(EscapeChatText(AText), "#02D1EF"));
}

std::string GetMsgTitle(bool AIsMsgSend, std::string_view ASendTime, std::string_view ASendName) {
    const std::string_view colour = AIsMsgSend ? "#0000ff" : "#ff0000";
    return ColorFontText(EscapeChatText(ASendName), colour) + " " + ColorFontText(EscapeChatText(ASendTime), colour);
}

std::string SystemNoticeLine(std::string_view AClockTime, std::string_view AName, std::string_view AInfoHtml) {
    return WrapInBreakDiv(
        ColorFontText(EscapeChatText(AClockTime) + EscapeChatText(AName) + " " + std::string(AInfoHtml), "#ff0000"));
}

ChatPlace CascadePlace(int AChatCount, int AScreenWidth, int AScreenHeight, int AWidth, int AHeight) {
    ChatPlace p;
    // With a 1000 wide screen and a 600 wide window, chat count 14 gives 210 + 200 = 410, held at
    // 400.
    p.left = std::min(AChatCount * 15 + (AScreenWidth - AWidth) / 2, AScreenWidth - AWidth);
    p.top = std::min(AChatCount * 15 + (AScreenHeight - AHeight) / 2, AScreenHeight - AHeight);
    return p;
}

int WidthWithSidePane(int AWidth, bool AMaximised) { return AMaximised ? AWidth : AWidth + kSidePaneWidth; }

int WidthWithoutSidePane(int AWidth, bool AMaximised) {
    // The minimum means closing the pane need not undo opening it: 600 becomes 450, not 325.
    return AMaximised ? AWidth : std::max(kMinChatWidth, AWidth - kSidePaneWidth);
}

bool IsOwnLink(std::string_view AUrl) {
    const std::string lower = platform::text::asciiLower(AUrl);
    return lower.rfind("about:!!", 0) == 0 || lower.rfind("about:blank!!", 0) == 0;
}

std::optional<fs::path> OwnFolderLink(std::string_view AUrl, const std::vector<fs::path>& AReceiveFolders) {
    if (!IsOwnLink(AUrl))
        return std::nullopt;
    const std::size_t at = AUrl.find("(01)");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::error_code ec;
    // Resolves links and ".." so that the comparison below works on real locations; a path that
    // does not exist sets ec and is refused.
    const fs::path target = fs::canonical(fs::path(FileUrlToPath(AUrl.substr(at + 4))), ec);
    if (ec || !fs::is_directory(target, ec))
        return std::nullopt;
    for (const fs::path& root : AReceiveFolders) {
        std::error_code er;
        const fs::path base = fs::canonical(root, er);
        if (er)
            continue;
        const fs::path rel = target.lexically_relative(base);
        // A leading ".." means the target is outside this root, and an empty result means the two
        // share no base. The root itself gives "." and is accepted.
        if (!rel.empty() && *rel.begin() != "..")
            return target;
    }
    return std::nullopt;
}

int ChooseFontIndex(const std::vector<std::string>& AFonts, int AStored, bool& AStoreBack) {
    AStoreBack = false;
    if (AFonts.empty())
        return -1;
    if (AStored == -1) {
        for (std::size_t i = 0; i < AFonts.size(); ++i)
            if (AFonts[i] == "Arial") {
                AStoreBack = true;
                return int(i);
            }
        // AStoreBack stays false here, so the stored -1 remains and "Arial" is looked for again
        // next time.
        return 0;
    }
    return AStored >= 0 && std::size_t(AStored) < AFonts.size() ? AStored : 0;
}

}  // namespace im
