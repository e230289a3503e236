#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"

// Pure steps of the small page panels: the portal links strip (which links
// show and where), the picture box's placement and the adviser button's
// states.
namespace quotes::news {

// ---- portal links ----
inline constexpr int kSorvikSlots = 10;

struct TSorvikSlotDef {
    const char* Caption;   // null: slot 8 shows its own address, slot 9 a setting
    const char* Template;  // URL manager item; null for a plain label
    std::int32_t MinWidth;
    bool Visible;
};
const std::array<TSorvikSlotDef, kSorvikSlots>& SorvikSlots();

// Login user types "5" and "6" are the partner's users.
bool IsPartnerUserType(std::string_view ALoginUserType);

// Visibility after a layout: partner users hide slots 7-9 and keep 0-6;
// others show slot 5 (".ZL"), 6 (".HI") or 4 (".SH"/".SZ") of slots 0-6 for
// stock type "S", slots 0-3 otherwise; slots 7-9 are kept.
void SorvikVisibility(std::array<bool, kSorvikSlots>& AVisible, std::string_view ALoginUserType, bool AHasUser,
                      std::string_view AStockType, std::string_view ACode);

// The rectangles of the visible slots in the strip (client rectangle inset
// 5, 5, 5, 3); hidden slots keep an empty rectangle.
std::array<gfx::Rect, kSorvikSlots> SorvikLayout(const gfx::Rect& AClient,
                                                 const std::array<bool, kSorvikSlots>& AVisible);

// ---- picture box ----
// Where a APicture-sized picture goes in AArea for the alignment words
// (lower case): "alclient" stretches (the whole area), else "alleft" /
// "alright" and "altop" / "albottom", a missing word centring.
gfx::Rect PicturePlacement(const gfx::Rect& AArea, int APicWidth, int APicHeight, std::string_view AAlign);

// ---- adviser chat button ----
enum class TIMStateFlag : std::uint8_t { sfOnLine, sfFlicker, sfOffLine, sfLeave, sfBusyness, sfConsultation };
// The state a service code asks for: 0 a message, 1 offline, 2 online.
std::optional<TIMStateFlag> IMStateOfCode(std::uint8_t ACode);
// The picture index a state draws (picture 0 for the flash).
int IMPictureIndex(TIMStateFlag AState);

}  // namespace quotes::news
