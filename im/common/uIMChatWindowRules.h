#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a chat window decides without drawing anything: the send rate, the
// title and notice lines of its view, where it opens, how the side pane
// changes its width, and which of its links it opens itself.
namespace im {

// The last five accepted send times, in milliseconds of a steady clock.
struct TChatInstance {
    std::int64_t FTimes[5] = {};
    int FTimeCounts = 0;

    // Records the send; true when it is the sixth or later within about a
    // second of the fifth-last (the time is recorded either way).
    bool IsSendTooFast(std::int64_t ANowMs);
};

// A notice line of the view (the text is escaped).
std::string ChatNoticeLine(std::string_view AText);
// "name time" in the sender's colour: own messages blue, received red.
std::string GetMsgTitle(bool AIsMsgSend, std::string_view ASendTime, std::string_view ASendName);
// A system notice of this client (a finished receive and the like): red,
// its clock time and the escaped name in front of the notice's own HTML.
std::string SystemNoticeLine(std::string_view AClockTime, std::string_view AName, std::string_view AInfoHtml);

struct ChatPlace {
    int left = 0;
    int top = 0;
};
// A window of the given size, cascaded 15 pixels a chat from the screen's
// centre, never beyond its right or bottom edge.
ChatPlace CascadePlace(int AChatCount, int AScreenWidth, int AScreenHeight, int AWidth, int AHeight);

inline constexpr int kSidePaneWidth = 275;
inline constexpr int kMinChatWidth = 450;
// The window's width once its first side page opens or its last one closes.
int WidthWithSidePane(int AWidth, bool AMaximised);
int WidthWithoutSidePane(int AWidth, bool AMaximised);

// The font list's entry the option "FontName" (an index) chooses: -1 (none
// chosen yet) picks "Arial" when listed and asks to store its index back
// (AStoreBack); an index outside the list picks the first font. -1 for an
// empty list.
int ChooseFontIndex(const std::vector<std::string>& AFonts, int AStored, bool& AStoreBack);

// A folder link of this client's own notice lines ("about:!!(01)" or
// "about:blank!!(01)" and a path): the folder to open when it lies inside one
// of the receive folders, else nothing. Whether the link is one of ours at
// all (not in anything received) is for the view to know.
std::optional<std::filesystem::path> OwnFolderLink(std::string_view AUrl,
                                                   const std::vector<std::filesystem::path>& AReceiveFolders);
// Whether the URL is one of this client's links (handled, never navigated).
bool IsOwnLink(std::string_view AUrl);

}  // namespace im
