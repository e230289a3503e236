#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reportcentre/layout/URCFormInfo.h"

// The report centre's topics: the topic commands, the topic actions they
// run (the topic type each sets, the report list it switches to, the tool
// button it marks), the page's tool items and which of them each topic type
// offers. Qt-free tables.
namespace reportcentre {

using layout::TURCFrameType;

struct TURCTopicCommand {
    std::int32_t ID;
    const char* Name;
    bool ShowInSmartInput;
    const char* Description;
};

// The 72 topic commands in registration order.
std::span<const TURCTopicCommand> URCTopicCommands();

// What a topic action does beyond setting its type and list.
enum class TURCTopicSpecial : std::uint8_t {
    None,
    BankFinancing,  // "BankFinancing" for the S6 product line, else "BankFinancingForLudex"
    KaplenFundNAV,  // the caption follows the product line
    AccountRule,    // a caption, no list
    Favorite,       // the favourites view
};

struct TURCTopicAction {
    std::int32_t CommandID;
    const char* Name;
    // The topic type it sets; -1 keeps the frame's.
    int FrameType;
    // The report list it switches to; empty switches none.
    const char* TreeName;
    int Tag;
    TURCTopicSpecial Special;
};

// The action of a command id, or null (2972 and every unknown id).
const TURCTopicAction* GetTopicAction(std::int32_t ACommandID);

// The product lines and their role codes.
enum TQuoltVersionType : std::uint8_t { vtLudex, vtKaplen, vtKovra, vtPlovan, vtSormi, vtTarsk, vtDrovi };
const char* VersionRoleCode(TQuoltVersionType AVersion);

// One entry of the page's tool items: a command's button, or (ID 0) the
// separator.
struct TURCToolItem {
    std::int32_t ID;
    const char* NameCN;
    const char* NameEN;
};
// The page's 75 tool items; entry 66 (from 0) is the separator.
std::span<const TURCToolItem> URCToolItems();
// The item of a command id (the first), or null.
const TURCToolItem* FindURCToolItem(std::int32_t AID);

// The tool buttons a topic type offers a user of that role, in order, a
// separator as 0.
std::vector<std::int32_t> TopicToolButtons(TURCFrameType AType, std::string_view ARole);

}  // namespace reportcentre
