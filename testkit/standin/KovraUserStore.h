#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testkit/NimraServer.h"

// A user-data store behind the messaging server, as kovra/core/USERDATA-STORE.md
// describes it: nodes per login user and kind, data blobs per user and key.
// It takes the user from the login and refuses a body naming another. Its
// wire is written here, from the note, sharing no code with the terminal.
// Any thread.
namespace testkit::standin {

class KovraUserStore {
public:
    static constexpr uint32_t kTagBase = 0x3EF00000;

    // The answer to one of the store's requests (function ids 1311 to 1318,
    // 1496, 1497); nullopt for any other request or while silent.
    std::optional<NimraReply> answer(const NimraRequest& ARequest);

    // Seeding and inspection (ids are the store's own).
    int64_t rootOf(uint32_t AUser, uint8_t AKind, bool ACreate);
    int64_t addNode(uint32_t AUser, uint8_t AKind, int64_t AParent, std::string AValue);
    size_t nodeCount(uint32_t AUser) const;
    // The next id the store gives (tests move it past 2^32).
    void setNextId(int64_t AId);
    // Answers nothing while set (a store that does not answer in time).
    void setSilent(bool ASilent);
    // Bodies received, in order, with their function ids.
    std::vector<std::pair<int32_t, std::string>> received() const;
    // Answers this body for the next request of the function (a damaged answer).
    void scriptAnswer(int32_t AFunc, std::string ABody);

private:
    struct Node {
        uint32_t user;
        uint8_t kind;
        int64_t parent;
        std::string value;
    };
    std::string entity(int64_t AId, bool AWithValue) const;
    void erase(int64_t AId);

    mutable std::mutex mutex_;
    std::map<int64_t, Node> nodes_;
    std::map<std::pair<uint32_t, uint8_t>, int64_t> roots_;
    std::map<std::pair<uint32_t, std::string>, std::string> blobs_;
    std::map<int32_t, std::string> scripted_;
    std::vector<std::pair<int32_t, std::string>> received_;
    int64_t next_ = 1;
    bool silent_ = false;
};

// An indicator record (version 2) as the store keeps it, from UTF-8 texts;
// observations are (yyyymmdd, value). A minimal writer of the stand-in's own.
struct KovraUserIndicator {
    std::string name;
    bool folder = false;
    uint8_t frequency = 3;  // record code: 3 monthly
    std::string unit, country, source, note;
    uint8_t decimals = 2;
    std::vector<std::pair<int32_t, double>> obs;
};
std::string kovraUserRecord(const KovraUserIndicator& AIndicator);

// The stand-in user's own data: two folders of monthly indicators from
// January 2015 to the last month before AMonth (yyyymm).
void seedKovraUserData(KovraUserStore& AStore, uint32_t AUser, int32_t AMonth);

}  // namespace testkit::standin
