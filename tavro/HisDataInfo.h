#pragma once

#include <cstdint>

namespace tavro {

// History request as the host hands it in (byte-exact, 144 bytes).
struct HisDataInfo {
    char code[30];
    uint8_t hisKind;
    uint8_t requestStyle;  // 100 ('d') selects the short request forms
    uint8_t period;
    uint8_t reserved1[7];
    uint8_t symbolList[64];  // not read by the library
    int32_t start;
    int32_t end;
    int32_t aux1;
    int32_t aux2;
    uint8_t reserved2[24];
};
static_assert(sizeof(HisDataInfo) == 144, "HisDataInfo is 144 bytes");

}  // namespace tavro
