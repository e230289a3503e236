/*
 * Turns the user toolbar's state into bytes and back, stores them in a file, and works out the
 * toolbar's order, fit, drop sources and insertion mark. Writing goes from the profile through
 * EncodeProfile to the file; reading collects the file's bytes and leaves the checks of their
 * content to DecodeProfile. The functions share no state and work on their arguments alone.
 */
#include "shell/uihead/uZrUserToolbarProfile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace uihead {

namespace {

// Shifting an unsigned copy, low byte first, gives the same bytes on any host: 820 (0x334) becomes
// 34 03 00 00 in hex.
void PutInt(std::string& AOut, std::int32_t AValue) {
    auto u = static_cast<std::uint32_t>(AValue);
    for (int i = 0; i < 4; ++i)
        AOut += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The caller must make sure that four bytes exist at AOffset. Without the cast to unsigned char, a
// byte from 0x80 up could sign-extend and spoil the higher bytes.
std::int32_t GetInt(std::string_view AIn, std::size_t AOffset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(static_cast<unsigned char>(AIn[AOffset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace

std::string EncodeProfile(const TZrUserToolbarProfile& AProfile) {
    std::string out;
    // Magic, five header integers, six form integers and the count make 10 + 20 + 24 + 4 = 58
    // bytes. The order written here must match the offsets in DecodeProfile.
    out.reserve(kProfileFixedSize + 4 * AProfile.ButtonIds.size());
    for (char16_t c : AProfile.Header.magicId) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    const auto& h = AProfile.Header;
    for (std::int32_t v : {h.version, h.reserver1, h.reserver2, h.reserver3, h.reserver4})
        PutInt(out, v);
    const auto& f = AProfile.FormState;
    for (std::int32_t v :
         {f.WindowState, f.MainFormLeft, f.MainFormTop, f.MainFormWidth, f.MainFormHeight, f.UserToolPanelWidth})
        PutInt(out, v);
    PutInt(out, static_cast<std::int32_t>(AProfile.ButtonIds.size()));
    for (std::int32_t id : AProfile.ButtonIds)
        PutInt(out, id);
    return out;
}

std::optional<TZrUserToolbarProfile> DecodeProfile(std::string_view ABytes) {
    // Guards the fixed reads below and keeps the subtraction in the count check from wrapping.
    if (ABytes.size() < std::size_t(kProfileFixedSize))
        return std::nullopt;
    TZrUserToolbarProfile p;
    // The magic is four characters and a terminating zero; what follows the
    // zero does not count, as the text comparison saw it.
    for (int i = 0; i < 5; ++i)
        p.Header.magicId[i] =
            char16_t(static_cast<unsigned char>(ABytes[2 * i]) | (static_cast<unsigned char>(ABytes[2 * i + 1]) << 8));
    if (std::u16string_view(p.Header.magicId, 4) != u"zelm")
        return std::nullopt;
    p.Header.version = GetInt(ABytes, 10);
    p.Header.reserver1 = GetInt(ABytes, 14);
    p.Header.reserver2 = GetInt(ABytes, 18);
    p.Header.reserver3 = GetInt(ABytes, 22);
    p.Header.reserver4 = GetInt(ABytes, 26);
    auto& f = p.FormState;
    f.WindowState = GetInt(ABytes, 30);
    f.MainFormLeft = GetInt(ABytes, 34);
    f.MainFormTop = GetInt(ABytes, 38);
    f.MainFormWidth = GetInt(ABytes, 42);
    f.MainFormHeight = GetInt(ABytes, 46);
    f.UserToolPanelWidth = GetInt(ABytes, 50);
    std::int32_t count = GetInt(ABytes, 54);
    // Dividing the space that is left avoids the overflow 4 * count could have. With 66 bytes (66
    // - 58) / 4 is 2, so a count of 3 fails; bytes left over after the ids are accepted.
    if (count < 0 || std::size_t(count) > (ABytes.size() - kProfileFixedSize) / 4)
        return std::nullopt;
    p.ButtonIds.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i)
        p.ButtonIds.push_back(GetInt(ABytes, kProfileFixedSize + 4 * std::size_t(i)));
    return p;
}

bool WriteProfileFile(const std::filesystem::path& AFileName, const TZrUserToolbarProfile& AProfile) {
    std::error_code ec;
    // A bare file name has no folder to make. A failure here shows up when the file is opened
    // below.
    if (AFileName.has_parent_path())
        std::filesystem::create_directories(AFileName.parent_path(), ec);
    std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string bytes = EncodeProfile(AProfile);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the result is taken lets a late write error still turn it false.
    return bool(out.flush());
}

std::optional<TZrUserToolbarProfile> ReadProfileFile(const std::filesystem::path& AFileName) {
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A profile of a few hundred buttons is a few kilobytes; a file far
    // larger is no profile.
    constexpr std::size_t kMaxProfileSize = 1 << 20;
    std::string bytes;
    char buffer[4096];
    // On a short last chunk read fails, but gcount still tells how many bytes came, and they must
    // be kept.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, std::size_t(in.gcount()));
        if (bytes.size() > kMaxProfileSize)
            return std::nullopt;
    }
    return DecodeProfile(bytes);
}

std::vector<std::size_t> OrderByIds(const std::vector<std::int32_t>& ACurrentIds,
                                    const std::vector<std::int32_t>& AStoredIds) {
    std::vector<bool> taken(ACurrentIds.size(), false);
    std::vector<std::size_t> order;
    order.reserve(ACurrentIds.size());
    for (std::int32_t id : AStoredIds) {
        // The taken flags let duplicate ids claim different buttons: current {7, 8, 7} with stored
        // {7, 7} gives the indexes {0, 2, 1}.
        for (std::size_t i = 0; i < ACurrentIds.size(); ++i) {
            if (!taken[i] && ACurrentIds[i] == id) {
                taken[i] = true;
                order.push_back(i);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < ACurrentIds.size(); ++i)
        if (!taken[i])
            order.push_back(i);
    return order;
}

int FullWidth(const std::vector<bool>& AIsSeparator) {
    int sum = 0;
    for (bool sep : AIsSeparator)
        sum += ItemWidth(sep);
    return sum;
}

TZrFitResult FitButtons(const std::vector<bool>& AIsSeparator, int AWidth, int AMinWidth, int AGrabberWidth,
                        int AMoreWidth) {
    TZrFitResult r;
    const int w = std::max(AMinWidth, AWidth);
    // Settled before the loop, because the more button takes room only when collapsed. Ten buttons
    // need 390, so a width of 270 collapses them (265 < 390).
    r.Collapsed = w - AGrabberWidth - 2 < FullWidth(AIsSeparator);
    for (bool sep : AIsSeparator) {
        // Without collapsing nothing stops the loop and all items are placed. At 270 the sixth
        // button passes with 195 + 39 + 24 + 3 + 2 = 263 and the seventh fails with 302.
        if (r.Collapsed && w < r.Sum + ItemWidth(sep) + AMoreWidth + AGrabberWidth + 2)
            break;
        ++r.VisibleCount;
        // Every placed item is a button of the toolbar's button width,
        // separators too.
        r.Sum += kUserButtonWidth;
    }
    r.PanelWidth = r.Sum + AGrabberWidth + 2 + (r.Collapsed ? AMoreWidth : 0);
    return r;
}

std::optional<TZrDropSource> ParseDropText(std::string_view AText, bool AStartedHere, int AVisibleCount,
                                           int AUserCount) {
    // Texts from other programs or other instances name buttons of a list
    // this process does not hold: they are never taken.
    if (!AStartedHere)
        return std::nullopt;
    TZrDropSource source;
    std::string_view number;
    if (AText.starts_with(kMenuItemDragPrefix)) {
        source.FromList = true;
        number = AText.substr(kMenuItemDragPrefix.size());
    } else if (AText.starts_with(kToolButtonDragPrefix)) {
        number = AText.substr(kToolButtonDragPrefix.size());
    } else {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars accepts a minus sign but no blanks or plus sign. Empty or overflowing text sets
    // ec, and an end short of the text's end means trailing characters, as in "3x".
    if (ec != std::errc() || end != number.data() + number.size() || value < 0)
        return std::nullopt;
    const int limit = source.FromList ? AUserCount - AVisibleCount : AVisibleCount;
    if (value >= limit)
        return std::nullopt;
    source.Position = value;
    // The list holds the user buttons after the visible ones, so with six visible, list position 0
    // is user index 6.
    source.UserIndex = source.FromList ? AVisibleCount + value : value;
    return source;
}

std::vector<TZrSegment> InsertMarkSegments(int x, int y) {
    // Two bars, 11 pixels wide and 2 high, joined by a stem 2 pixels wide; x is the stem's left
    // column, and the mark covers rows y + 3 to y + 35.
    return {{x - 4, y + 3, x + 6, y + 3},  {x - 4, y + 4, x + 6, y + 4},   {x, y + 3, x, y + 35},
            {x + 1, y + 3, x + 1, y + 35}, {x - 4, y + 34, x + 6, y + 34}, {x - 4, y + 35, x + 6, y + 35}};
}

}  // namespace uihead
