#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Compile-time tables of the field rules, shared by the inline fast paths
// of the value decoders: the value type of a field id and its unit rule.
namespace tavro {

struct IdRange {
    int lo;
    int hi;
};

constexpr uint8_t kFieldDouble = 2;
constexpr uint8_t kFieldInt64 = 3;
constexpr uint8_t kFieldText = 4;

constexpr std::array<uint8_t, 600> makeFieldTypes() {
    std::array<uint8_t, 600> t{};
    for (auto& x : t)
        x = kFieldDouble;
    constexpr IdRange ints[] = {{1, 2},     {8, 10},    {31, 50},   {54, 59},   {76, 76},   {78, 78},
                                {89, 89},   {91, 92},   {95, 95},   {99, 103},  {110, 122}, {134, 135},
                                {138, 141}, {146, 146}, {152, 152}, {154, 157}, {186, 186}, {198, 199},
                                {202, 202}, {213, 213}, {327, 331}, {333, 339}, {342, 342}, {345, 345},
                                {348, 348}, {350, 350}, {438, 438}, {483, 484}, {488, 490}, {497, 498}};
    for (auto r : ints)
        for (int i = r.lo; i <= r.hi; ++i)
            t[static_cast<size_t>(i)] = kFieldInt64;
    constexpr IdRange texts[] = {{130, 133}, {153, 153}, {480, 480}};
    for (auto r : texts)
        for (int i = r.lo; i <= r.hi; ++i)
            t[static_cast<size_t>(i)] = kFieldText;
    return t;
}

inline constexpr std::array<uint8_t, 600> kFieldTypeTable = makeFieldTypes();

// Unit of a field for decimals d: kUnitD = d, kUnitD1 = d + 1, else fixed.
constexpr int8_t kUnitD = -1;
constexpr int8_t kUnitD1 = -2;

constexpr std::array<int8_t, 600> makeFieldUnits() {
    std::array<int8_t, 600> u{};
    for (auto& x : u)
        x = kUnitD;
    u[79] = kUnitD1;
    constexpr IdRange zero[] = {{1, 2},     {8, 10},    {31, 50},   {54, 56},   {59, 59},   {61, 72},   {76, 78},
                                {83, 83},   {88, 88},   {92, 92},   {95, 95},   {98, 103},  {112, 113}, {136, 136},
                                {138, 143}, {146, 146}, {154, 154}, {168, 172}, {178, 178}, {185, 186}, {198, 199},
                                {202, 202}, {210, 210}, {213, 215}, {217, 219}, {245, 245}, {296, 296}, {298, 298},
                                {301, 301}, {303, 305}, {327, 348}, {350, 372}, {374, 376}, {383, 383}, {386, 386},
                                {389, 390}, {392, 392}, {394, 395}, {397, 398}, {400, 401}, {403, 404}, {427, 428},
                                {438, 438}, {478, 479}, {481, 481}, {483, 484}, {488, 490}, {497, 498}};
    for (auto r : zero)
        for (int i = r.lo; i <= r.hi; ++i)
            u[static_cast<size_t>(i)] = 0;
    constexpr IdRange two[] = {{224, 225}, {273, 273}, {379, 382}, {456, 459}, {461, 461}};
    for (auto r : two)
        for (int i = r.lo; i <= r.hi; ++i)
            u[static_cast<size_t>(i)] = 2;
    constexpr IdRange three[] = {{175, 175}, {377, 378}, {447, 450}};
    for (auto r : three)
        for (int i = r.lo; i <= r.hi; ++i)
            u[static_cast<size_t>(i)] = 3;
    constexpr IdRange four[] = {{81, 82},   {174, 174}, {176, 176}, {180, 180}, {182, 182}, {187, 197}, {205, 208},
                                {230, 243}, {247, 247}, {249, 249}, {252, 252}, {281, 281}, {285, 285}, {300, 300},
                                {349, 349}, {373, 373}, {385, 385}, {387, 387}, {391, 391}, {393, 393}, {396, 396},
                                {399, 399}, {402, 402}, {406, 406}, {408, 408}, {429, 429}, {460, 460}, {471, 472},
                                {474, 474}, {476, 477}, {482, 482}, {485, 486}, {491, 496}};
    for (auto r : four)
        for (int i = r.lo; i <= r.hi; ++i)
            u[static_cast<size_t>(i)] = 4;
    u[150] = 5;
    u[151] = 5;
    return u;
}

inline constexpr std::array<int8_t, 600> kFieldUnitTable = makeFieldUnits();

inline constexpr double kUnitFactor[16] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001, 1,     1,
                                           1, 1,   1,    10,    100,    1000,    10000, 100000};
inline constexpr int64_t kPow10[6] = {1, 10, 100, 1000, 10000, 100000};

inline int FieldUnit(int decimals, uint32_t fieldId) {
    if (fieldId >= 600)
        return decimals;
    int8_t u = kFieldUnitTable[fieldId];
    return u == kUnitD ? decimals : u == kUnitD1 ? decimals + 1 : u;
}

// 2 (double), 3 (64-bit integer) or 4 (text); ids of 600 and above are 2.
inline uint16_t GetFieldType(uint32_t fieldId) { return fieldId < 600 ? kFieldTypeTable[fieldId] : uint16_t(2); }

}  // namespace tavro
