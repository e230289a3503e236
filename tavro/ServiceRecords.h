#pragma once

#include "tavro/DecodedPacket.h"

#include <cstdint>

// Records of the messages that are neither quote lists nor tables, and the
// history summary handed to the host.
namespace tavro {

// One row of a sector's top-8 group.
struct Top8Row {
    char code[32] = {};
    double price = 0;
    double second = 0;
    double groupValue = 0;
};
static_assert(sizeof(Top8Row) == 56, "a top-8 row is 56 bytes");

constexpr int32_t kTop8Groups = 9;
constexpr int32_t kTop8MaxRows = 29;  // a group holds fewer than 30 rows

struct CTop8Group {
    int32_t fieldId = 0;
    int32_t rowCount = 0;
    Top8Row* rows = nullptr;

    ~CTop8Group() { delete[] rows; }
    // Sets the row count when it is below 30; false (unchanged) otherwise.
    bool SetRowCount(int32_t count);
    // Frees the rows and makes rowCount new ones.
    bool AllocateRows();
};

struct CSectorTop8 {
    int32_t resultCode = 0;
    char* text = nullptr;  // UTF-8, owned
    int32_t groupCount = kTop8Groups;
    CTop8Group groups[kTop8Groups];

    CSectorTop8() = default;
    ~CSectorTop8();
    CSectorTop8(const CSectorTop8&) = delete;
    CSectorTop8& operator=(const CSectorTop8&) = delete;
    bool SetGroupCount(int32_t count);
    // Stores a copy of at most `length` bytes of the text (code page 936) as UTF-8.
    void SetText(const char* text, size_t length);
};

struct CodeText {
    char text[30];
};

struct CRankList {
    int32_t id = 0;
    int32_t count = 0;
    CodeText* codes = nullptr;

    CRankList() = default;
    ~CRankList() { delete[] codes; }
    CRankList(const CRankList&) = delete;
    CRankList& operator=(const CRankList&) = delete;
};

// A name of 29 code page 936 bytes at most, held as UTF-8.
struct NameText {
    char text[Utf8FieldSize(30)];
};

struct CRankPage {
    int32_t id = 0;
    int32_t count = 0;
    CodeText* codes = nullptr;
    int32_t total = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t first = 0;
    int32_t last = 0;
    NameText* names = nullptr;

    CRankPage() = default;
    ~CRankPage() {
        delete[] codes;
        delete[] names;
    }
    CRankPage(const CRankPage&) = delete;
    CRankPage& operator=(const CRankPage&) = delete;
};

struct CRangedRankList {
    int32_t id = 0;
    char name[Utf8FieldSize(32)] = {};
    int32_t value = 0;
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t rowCount = 0;
    CValueList* rows = nullptr;

    CRangedRankList() = default;
    ~CRangedRankList();
    CRangedRankList(const CRangedRankList&) = delete;
    CRangedRankList& operator=(const CRangedRankList&) = delete;
    // Frees the chain and makes n lists of `values` values each.
    bool ReplaceRows(int32_t n, int32_t values);
};

// A file record of a file-push message (byte-exact, 584 bytes). The file
// name is relative to the installation's etc folder, UTF-8.
struct FileRecord {
    int32_t number = 0;
    int32_t flag = 0;  // 0: nothing else of the record was sent
    int32_t third = 0;
    char fileName[512] = {};
    char text2[40] = {};
    int32_t n1 = 0;
    int32_t n2 = 0;
    int32_t contentLength = 0;
    int64_t value = 0;
};
static_assert(sizeof(FileRecord) == 584, "a file record is 584 bytes");

struct CFileMessage {
    int32_t mode = 0;
    int32_t count = 0;
    FileRecord* records = nullptr;
    uint8_t* content = nullptr;  // mode 1: content-length bytes and a zero
    int32_t contentLength = 0;

    CFileMessage() = default;
    ~CFileMessage() {
        delete[] records;
        delete[] content;
    }
    CFileMessage(const CFileMessage&) = delete;
    CFileMessage& operator=(const CFileMessage&) = delete;
};

struct CPingReply {
    int32_t load = 0;
    int32_t reserved0 = 0;
    int64_t sendTime = 0;
    int64_t second = 0;
    int32_t reserved[3] = {};
    int32_t last = 0;
};
static_assert(sizeof(CPingReply) == 40, "a ping reply is 40 bytes");

struct CCodeNotice {
    int32_t a = 0;
    int32_t b = 0;
    char code[32] = {};
};
static_assert(sizeof(CCodeNotice) == 40, "a code notice is 40 bytes");

struct CLoginReply {
    int64_t valueA = 0;
    int64_t valueB = 0;
    char* firstText = nullptr;  // UTF-8, owned
    char* thirdText = nullptr;
    char* secondText = nullptr;

    CLoginReply() = default;
    ~CLoginReply();
    CLoginReply(const CLoginReply&) = delete;
    CLoginReply& operator=(const CLoginReply&) = delete;
    // Each stores the owned text and frees the one held before.
    void SetTexts(char* first, char* second, char* third);
};

// Summary of one data table for the host (byte-exact, 152 bytes).
struct HisDataDesc {
    char code[30];
    uint16_t kind;
    int32_t period;
    int32_t start;
    int32_t end;
    int32_t param3;
    int32_t param4;
    uint8_t unused[32];
    int32_t idCount;
    uint16_t ids[32];
};
static_assert(sizeof(HisDataDesc) == 152, "HisDataDesc is 152 bytes");

struct HisDataDescArray {
    int32_t count = 0;
    HisDataDesc* records = nullptr;
    uint32_t requestId = 0;

    HisDataDescArray() = default;
    ~HisDataDescArray() { delete[] records; }
    HisDataDescArray(const HisDataDescArray&) = delete;
    HisDataDescArray& operator=(const HisDataDescArray&) = delete;
    // Frees the records and makes count zeroed ones.
    bool SetCount(int32_t count);
};

}  // namespace tavro
