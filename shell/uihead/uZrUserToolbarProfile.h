#pragma once

// The user toolbar's stored state (TZrUserToolbarProfile) and the pure steps
// of the toolbar: which buttons fit, how a drop text names its source, how a
// stored order applies to the current buttons, and where the insertion mark
// lies. Qt-free, so the rules are tested without widgets.
//
// Profile file, little-endian: 30-byte header (magic "zelm" in UTF-16 and a
// zero character, version 1, four zero integers), the six form-state
// integers, the button count and that many button ids.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TZrUserProfileHeader {
    char16_t magicId[5] = {u'z', u'e', u'l', u'm', 0};
    std::int32_t version = 1;
    std::int32_t reserver1 = 0;
    std::int32_t reserver2 = 0;
    std::int32_t reserver3 = 0;
    std::int32_t reserver4 = 0;
};

// Window states as stored: 0 normal, 1 minimized, 2 maximized.
enum TZrStoredWindowState : std::int32_t { swsNormal = 0, swsMinimized = 1, swsMaximized = 2 };

struct TZrMainFormState {
    std::int32_t WindowState = swsNormal;
    std::int32_t MainFormLeft = 0;
    std::int32_t MainFormTop = 0;
    std::int32_t MainFormWidth = 0;
    std::int32_t MainFormHeight = 0;
    std::int32_t UserToolPanelWidth = 0;
};

struct TZrUserToolbarProfile {
    TZrUserProfileHeader Header;
    TZrMainFormState FormState;
    std::vector<std::int32_t> ButtonIds;  // ButtonCount is its size
};

namespace uihead {

inline constexpr int kProfileHeaderSize = 30;
inline constexpr int kProfileFixedSize = 58;  // header, form state, count

// The file's bytes.
std::string EncodeProfile(const TZrUserToolbarProfile& AProfile);
// Nothing for bytes shorter than the fixed part, a magic other than "zelm"
// (the version is not compared), or a count that is negative or runs past
// the end: such a profile applies nothing.
std::optional<TZrUserToolbarProfile> DecodeProfile(std::string_view ABytes);
// Creates the folder when needed; false when the file cannot be written.
bool WriteProfileFile(const std::filesystem::path& AFileName, const TZrUserToolbarProfile& AProfile);
// Nothing when the file is missing, unreadable or not a profile.
std::optional<TZrUserToolbarProfile> ReadProfileFile(const std::filesystem::path& AFileName);

// The new order of the current buttons (their indexes): for each stored id
// in turn, the first button not yet taken with that id; then the buttons no
// id took, in their previous order. Unknown ids are skipped.
std::vector<std::size_t> OrderByIds(const std::vector<std::int32_t>& ACurrentIds,
                                    const std::vector<std::int32_t>& AStoredIds);

// Moves item s to t: when t < s it is removed and inserted at t; when s < t
// it is inserted at t and then removed at s, so it lands just before the
// item that was at t. Out-of-range indexes change nothing.
template <class T>
void MoveItem(std::vector<T>& AList, std::size_t s, std::size_t t) {
    if (s >= AList.size() || t > AList.size() || s == t)
        return;
    if (t < s) {
        T item = std::move(AList[s]);
        AList.erase(AList.begin() + static_cast<std::ptrdiff_t>(s));
        AList.insert(AList.begin() + static_cast<std::ptrdiff_t>(t), std::move(item));
    } else {
        AList.insert(AList.begin() + static_cast<std::ptrdiff_t>(t), AList[s]);
        AList.erase(AList.begin() + static_cast<std::ptrdiff_t>(s));
    }
}

// Widths of the user toolbar.
inline constexpr int kUserButtonWidth = 39;
inline constexpr int kSeparatorFitWidth = 8;
inline constexpr int kGrabberWidth = 3;
inline constexpr int kMoreToolBarWidth = 24;
inline constexpr int kCaptionMinWidth = 200;

// The width an item counts when deciding what fits.
inline int ItemWidth(bool AIsSeparator) { return AIsSeparator ? kSeparatorFitWidth : kUserButtonWidth; }
// Sum of ItemWidth over all items (GetFullWidth).
int FullWidth(const std::vector<bool>& AIsSeparator);

struct TZrFitResult {
    bool Collapsed = false;
    int VisibleCount = 0;
    int Sum = 0;         // 39 per visible item, separators too
    int PanelWidth = 0;  // the user-toolbar panel's width
};
// SetFittableWidth: fits the items into AWidth (at least AMinWidth).
TZrFitResult FitButtons(const std::vector<bool>& AIsSeparator, int AWidth, int AMinWidth,
                        int AGrabberWidth = kGrabberWidth, int AMoreWidth = kMoreToolBarWidth);

// The source of a drop on the toolbar as an index into the user buttons.
// Only drags started in this process count (AStartedHere), and the index
// must lie inside its list: a toolbar button below AVisibleCount, a list
// entry below AUserCount - AVisibleCount. Anything else: nothing.
struct TZrDropSource {
    bool FromList = false;
    int Position = 0;  // toolbar index, or list position
    int UserIndex = 0;
};
std::optional<TZrDropSource> ParseDropText(std::string_view AText, bool AStartedHere, int AVisibleCount,
                                           int AUserCount);
inline constexpr std::string_view kToolButtonDragPrefix = "Zelm.ToolButton:";
inline constexpr std::string_view kMenuItemDragPrefix = "Zelm.MenuItem:";

// The insertion mark at x, y as line segments (from, to; each includes its
// last pixel), drawn in a 1-pixel white pen.
struct TZrSegment {
    int x1, y1, x2, y2;
};
std::vector<TZrSegment> InsertMarkSegments(int x, int y);

}  // namespace uihead
