#pragma once

#include <cstdint>

#include "platform/com/ComTypes.h"

// The interfaces of the objects the library carries but no export creates
// (the fund companies, the user's history, the named addresses): the same
// conventions as quodex/include/Quodex.h, kept out of the public header
// since no host can obtain them.
extern "C" {

// {48590D1B-1C17-4C89-B1A4-8C68C5B16137}
inline constexpr GUID IID_FundCompanyList = {
    0x48590D1B, 0x1C17, 0x4C89, {0xB1, 0xA4, 0x8C, 0x68, 0xC5, 0xB1, 0x61, 0x37}};
// {061EA93A-EE9A-413E-BE5B-6CDCAB3FA400}
inline constexpr GUID IID_UserHistoryRecord = {
    0x061EA93A, 0xEE9A, 0x413E, {0xBE, 0x5B, 0x6C, 0xDC, 0xAB, 0x3F, 0xA4, 0x00}};
// {E06A63A4-A645-4C73-8639-42B99D606B8D}
inline constexpr GUID IID_UrlFactory = {0xE06A63A4, 0xA645, 0x4C73, {0x86, 0x39, 0x42, 0xB9, 0x9D, 0x60, 0x6B, 0x8D}};
// {3D2947C7-76E7-4499-BD7E-C858418F420F}
inline constexpr GUID IID_UrlItem = {0x3D2947C7, 0x76E7, 0x4499, {0xBD, 0x7E, 0xC8, 0x58, 0x41, 0x8F, 0x42, 0x0F}};

struct IFundCompanyList;
struct IFundCompanyListVtbl {
    HRESULT (*QueryInterface)(IFundCompanyList* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IFundCompanyList* self);
    uint32_t (*Release)(IFundCompanyList* self);
    // Company number index (1 is the file's first line); -1 out of range.
    int32_t (*GetCompanyName)(IFundCompanyList* self, int32_t index, char16_t* buffer, int32_t length);
};
struct IFundCompanyList {
    const IFundCompanyListVtbl* lpVtbl;
};

struct IUserHistoryRecord;
struct IUserHistoryRecordVtbl {
    HRESULT (*QueryInterface)(IUserHistoryRecord* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IUserHistoryRecord* self);
    uint32_t (*Release)(IUserHistoryRecord* self);
    uint8_t (*LoadHistory)(IUserHistoryRecord* self);
    uint8_t (*SaveHistory)(IUserHistoryRecord* self);
    // The records, oldest first: an array of texts owned by the object,
    // valid until its next change.
    void (*GetHistory)(IUserHistoryRecord* self, const char16_t* const** records, int32_t* count);
    void (*SetHistoryPath)(IUserHistoryRecord* self, const char16_t* path);
    // Owned by the object, valid until the next SetHistoryPath.
    const char16_t* (*GetHistoryPath)(IUserHistoryRecord* self);
    void (*AddHistory)(IUserHistoryRecord* self, const char16_t* text);
};
struct IUserHistoryRecord {
    const IUserHistoryRecordVtbl* lpVtbl;
};

struct IUrlItem;
// An address's item; its operations are empty: each answers 0.
struct IUrlItemVtbl {
    HRESULT (*QueryInterface)(IUrlItem* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IUrlItem* self);
    uint32_t (*Release)(IUrlItem* self);
    int32_t (*Operation3)(IUrlItem* self);
    int32_t (*Operation4)(IUrlItem* self);
    int32_t (*Operation5)(IUrlItem* self);
    int32_t (*Operation6)(IUrlItem* self);
    int32_t (*Operation7)(IUrlItem* self);
    int32_t (*Operation8)(IUrlItem* self);
    int32_t (*Operation9)(IUrlItem* self);
};
struct IUrlItem {
    const IUrlItemVtbl* lpVtbl;
};

struct IUrlFactory;
struct IUrlFactoryVtbl {
    HRESULT (*QueryInterface)(IUrlFactory* self, const GUID* iid, void** out);
    uint32_t (*AddRef)(IUrlFactory* self);
    uint32_t (*Release)(IUrlFactory* self);
    // Hands out no item: *out (when given) is null, the answer 0.
    HRESULT (*GetUrlItem)(IUrlFactory* self, const char16_t* name, IUrlItem** out);
};
struct IUrlFactory {
    const IUrlFactoryVtbl* lpVtbl;
};

}  // extern "C"
