#include "quotes/news/NewsPanelsModel.h"

namespace quotes::news {

const std::array<TSorvikSlotDef, kSorvikSlots>& SorvikSlots() {
    static const std::array<TSorvikSlotDef, kSorvikSlots> slots{{
        {"新闻", "ZelmAD_News", 30, true},
        {"研究报告", "ZelmAD_News", 55, true},
        {"博客", "ZelmAD_News", 30, true},
        {"论坛", "ZelmAD_News", 30, true},
        {"更多市场热点", "ZelmHome", 95, false},
        {"更多产经热点", "MoreFianceInvents", 95, false},
        {"查看更多热点资讯", "MoreInventRes", 115, false},
        {"查看更多请访问", nullptr, 100, true},
        {nullptr, "ZelmHome", 150, true},
        {nullptr, nullptr, 40, true},
    }};
    return slots;
}

bool IsPartnerUserType(std::string_view ALoginUserType) { return ALoginUserType == "5" || ALoginUserType == "6"; }

void SorvikVisibility(std::array<bool, kSorvikSlots>& AVisible, std::string_view ALoginUserType, bool AHasUser,
                      std::string_view AStockType, std::string_view ACode) {
    if (AHasUser && IsPartnerUserType(ALoginUserType)) {
        AVisible[7] = AVisible[8] = AVisible[9] = false;
        return;
    }
    int only = -1;
    if (AStockType == "S") {
        if (ACode.find(".ZL") != std::string_view::npos)
            only = 5;
        else if (ACode.find(".HI") != std::string_view::npos)
            only = 6;
        else if (ACode.find(".SH") != std::string_view::npos || ACode.find(".SZ") != std::string_view::npos)
            only = 4;
    }
    for (int i = 0; i <= 6; ++i)
        AVisible[static_cast<std::size_t>(i)] = only >= 0 ? i == only : i <= 3;
}

std::array<gfx::Rect, kSorvikSlots> SorvikLayout(const gfx::Rect& AClient,
                                                 const std::array<bool, kSorvikSlots>& AVisible) {
    std::array<gfx::Rect, kSorvikSlots> out{};
    const gfx::Rect strip{AClient.left + 5, AClient.top + 5, AClient.right - 5, AClient.bottom - 3};
    int left = strip.left;
    int w = 0;
    for (int i = 0; i < kSorvikSlots; ++i) {
        if (!AVisible[static_cast<std::size_t>(i)])
            continue;
        const int minWidth = SorvikSlots()[static_cast<std::size_t>(i)].MinWidth;
        if (i == 7) {
            left += 90;
            w += 90;
        }
        w += minWidth + 2;
        out[static_cast<std::size_t>(i)] = {left, strip.top, w, strip.bottom};
        left += minWidth + 2;
    }
    return out;
}

gfx::Rect PicturePlacement(const gfx::Rect& AArea, int APicWidth, int APicHeight, std::string_view AAlign) {
    if (AAlign.find("alclient") != std::string_view::npos)
        return AArea;
    auto contains = [&](const char* word) { return AAlign.find(word) != std::string_view::npos; };
    const int w = AArea.width(), h = AArea.height();
    int x = AArea.left, y = AArea.top;
    if (APicWidth < w && !contains("alleft"))
        x = contains("alright") ? AArea.right - APicWidth : AArea.left + (w - APicWidth) / 2;
    if (APicHeight < h && !contains("altop"))
        y = contains("albottom") ? AArea.bottom - APicHeight : AArea.top + (h - APicHeight) / 2;
    return {x, y, x + APicWidth, y + APicHeight};
}

std::optional<TIMStateFlag> IMStateOfCode(std::uint8_t ACode) {
    switch (ACode) {
        case 0:
            return TIMStateFlag::sfFlicker;
        case 1:
            return TIMStateFlag::sfOffLine;
        case 2:
            return TIMStateFlag::sfOnLine;
        default:
            return std::nullopt;
    }
}

int IMPictureIndex(TIMStateFlag AState) {
    switch (AState) {
        case TIMStateFlag::sfOnLine:
        case TIMStateFlag::sfFlicker:
            return 0;
        case TIMStateFlag::sfOffLine:
            return 1;
        case TIMStateFlag::sfLeave:
            return 2;
        case TIMStateFlag::sfBusyness:
            return 3;
        case TIMStateFlag::sfConsultation:
            return 4;
    }
    return 0;
}

}  // namespace quotes::news
