// The connection-and-protocol exports of libTavro.so. Each forwards to the
// one process-wide client, made on first use and destroyed when the library
// unloads: its destructor ends and joins every thread the library started,
// whatever the host called before. (That works because none of those
// threads keeps a thread_local with a destructor, which would keep the
// library mapped and its destructors from running.) No exception crosses
// into the host.
#include "platform/Export.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"
#include "tavro/CodeRules.h"
#include "tavro/TavroLog.h"
#include "tavro/client/TavroClient.h"
#include "tavro/data/DataGlobals.h"
#include "tavro/include/Tavro.h"
// The records the header forward-declares, to check their kinds.
#include "hqcalc/uZrHQDataType.h"
#include "tavro/data/DataItemRecords.h"

#include <cstring>
#include <string>

namespace {

// The language builds a local static once and makes calls that arrive meanwhile wait. If the
// constructor throws, the next call tries again.
tavro::CTavroClient& Client() {
    // The process-wide data objects are made first so that they are destroyed
    // after the client, whose dispatch thread still uses them while it stops.
    static const bool globalsFirst = (tavro::CTavroDataGlobals::Instance(), true);
    (void)globalsFirst;
    static tavro::CTavroClient client;
    return client;
}

// Client() is called inside the try, so a client that cannot be built is logged and answered with
// the fallback too.
template <class R, class F>
R Guarded(const char* name, R fallback, F&& call) {
    try {
        return call(Client());
    } catch (...) {
        tavro::LogException(name, std::current_exception());
        return fallback;
    }
}

}  // namespace

// Bypasses Guarded: setting the report does not build the client.
TARSK_EXPORT void TavroSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

TARSK_EXPORT int32_t Initialize(TavroEventCallback callback, const ConnectInfo* info) {
    return Guarded<int32_t>("Initialize", TAVRO_POST_FAILED,
                            [&](tavro::CTavroClient& c) { return c.Initialize(callback, info); });
}

TARSK_EXPORT int32_t Connect(const ConnectInfo* info) {
    return Guarded<int32_t>("Connect", TAVRO_POST_FAILED, [&](tavro::CTavroClient& c) { return c.Connect(info); });
}

TARSK_EXPORT int32_t DisConnect() {
    // The fallback equals what Disconnect itself returns in every case.
    return Guarded<int32_t>("DisConnect", TAVRO_OK, [&](tavro::CTavroClient& c) { return c.Disconnect(); });
}

TARSK_EXPORT int32_t Register(intptr_t observer, intptr_t parameter) {
    return Guarded<int32_t>("Register", TAVRO_POST_FAILED,
                            [&](tavro::CTavroClient& c) { return c.Register(observer, parameter); });
}

TARSK_EXPORT int32_t UnRegister(intptr_t observer) {
    return Guarded<int32_t>("UnRegister", TAVRO_POST_FAILED,
                            [&](tavro::CTavroClient& c) { return c.UnRegister(observer); });
}

TARSK_EXPORT int32_t SetWatchList(intptr_t observer, const WatchItem* items, int32_t count, int32_t mode) {
    return Guarded<int32_t>("SetWatchList", TAVRO_POST_FAILED,
                            [&](tavro::CTavroClient& c) { return c.SetWatchList(observer, items, count, mode); });
}

TARSK_EXPORT tavro::CSymbolArray* GetWatchList(intptr_t observer) {
    // The array stays the client's and a later call for the same observer replaces it, so the host
    // must not free it. Null comes back only after an exception.
    return Guarded<tavro::CSymbolArray*>("GetWatchList", nullptr,
                                         [&](tavro::CTavroClient& c) { return c.GetWatchList(observer); });
}

TARSK_EXPORT int32_t AsyncGetWatchList(int32_t kind, int32_t* outId) {
    return Guarded<int32_t>("AsyncGetWatchList", TAVRO_NOT_READY,
                            [&](tavro::CTavroClient& c) { return c.AsyncGetWatchList(kind, outId); });
}

TARSK_EXPORT int32_t AsyncGetRankList(const RankListInfo* info, int32_t* outId) {
    return Guarded<int32_t>("AsyncGetRankList", TAVRO_BUILD_FAILED,
                            [&](tavro::CTavroClient& c) { return c.AsyncGetRankList(info, outId); });
}

TARSK_EXPORT int32_t AsyncGetHisData(const HisDataInfo* info, int32_t* outId) {
    return Guarded<int32_t>("AsyncGetHisData", TAVRO_BUILD_FAILED,
                            [&](tavro::CTavroClient& c) { return c.AsyncGetHisData(info, outId); });
}

TARSK_EXPORT tavro::CDataTable* SyncGetHisData(const HisDataInfo* info, int32_t timeoutMs) {
    // A table that comes back belongs to the caller. Null covers a failed build or send, a timeout
    // and an exception alike.
    return Guarded<tavro::CDataTable*>("SyncGetHisData", nullptr,
                                       [&](tavro::CTavroClient& c) { return c.SyncGetHisData(info, timeoutMs); });
}

TARSK_EXPORT int32_t SendRawData(const void* data, int32_t length, uint8_t asIs) {
    return Guarded<int32_t>("SendRawData", TAVRO_POST_FAILED,
                            [&](tavro::CTavroClient& c) { return c.SendRawData(data, length, asIs); });
}

TARSK_EXPORT int32_t GetTavroStatus(int32_t code, void* inout) {
    // The fallback 0 is also an ordinary result for several codes; the log tells the two apart.
    return Guarded<int32_t>("GetTavroStatus", 0, [&](tavro::CTavroClient& c) { return c.GetStatus(code, inout); });
}

// The custom-sector table holds no sector: nothing to change.
TARSK_EXPORT int32_t SetCustomSector(const char*, const char*, int32_t, int32_t) { return 0; }

// Copies the code first and rewrites the copy only when every test passes, so each early return
// leaves the plain code. For codes whose type is a bond, "123.sh" with priceKind 3 becomes
// "YTM_123.SHB", and "abc.ib" with priceKind 1 becomes "NP_ABC.IB", which ends in B already.
TARSK_EXPORT void ZelmcodeToBondcode(const char* source, char* destination, int32_t priceKind) {
    if (!source || !destination)
        return;
    const size_t n = std::strlen(source);
    // The destination must hold the whole source and its zero, however long it is.
    std::memcpy(destination, source, n + 1);
    // From 30 bytes on the code stays as copied, which bounds the length of the rewritten form.
    if (n >= 30)
        return;
    const std::string upper = platform::text::asciiUpper(std::string_view(source, n));
    if (!upper.empty() && upper[0] == 'R')
        return;
    std::string typeName;
    try {
        typeName = tavro::GetSecurityTypeName(upper);
    } catch (...) {
        tavro::LogException("ZelmcodeToBondcode", std::current_exception());
        return;
    }
    // "bond_r" is ruled out by name, since it contains "bond" and would pass the second test.
    if (typeName == "bond_r" || typeName.find("bond") == std::string::npos)
        return;
    const char* prefix = priceKind == 1 ? "NP_" : priceKind == 2 ? "FP_" : priceKind == 3 ? "YTM_" : nullptr;
    if (!prefix)
        return;
    std::string out = prefix + upper;
    if (out.back() != 'B')
        out.push_back('B');
    std::memcpy(destination, out.c_str(), out.size() + 1);  // at most 35 bytes and the zero
}

// Returns the price kind and strips what ZelmcodeToBondcode added: "YTM_123.SHB" gives 3 and
// "123.SH". With a null pointer it returns 0 and writes nothing.
TARSK_EXPORT int32_t BondcodeToZelmcode(const char* source, char* destination) {
    if (!source || !destination)
        return 0;
    const std::string upper = platform::text::asciiUpper(std::string_view(source));
    int32_t kind = 0;
    size_t at = std::string::npos, skip = 0;
    // The marker is looked for anywhere in the text, and the order of the tests decides, not the
    // position: "NP_FP_X.SH" gives 2 and "X.SH".
    if ((at = upper.find("FP_")) != std::string::npos) {
        kind = 2;
        skip = 3;
    } else if ((at = upper.find("NP_")) != std::string::npos) {
        kind = 1;
        skip = 3;
    } else if ((at = upper.find("YTM_")) != std::string::npos) {
        kind = 3;
        skip = 4;
    }
    // Without a marker the text still goes out in upper case, unlike the early returns of
    // ZelmcodeToBondcode, which keep the letter case.
    if (kind == 0) {
        std::memcpy(destination, upper.c_str(), upper.size() + 1);
        return 0;
    }
    std::string rest = upper.substr(at + skip);
    const size_t dot = rest.rfind('.');
    // Two characters stay after the last dot, which drops an appended B: in "123.SHB" the dot is
    // at 3, so 6 characters remain. "ABC.IB" is kept whole, and a text without a dot is not cut.
    if (dot != std::string::npos)
        rest = rest.substr(0, std::min(rest.size(), dot + 3));
    std::memcpy(destination, rest.c_str(), rest.size() + 1);
    return kind;
}
