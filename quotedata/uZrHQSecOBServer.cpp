/*
 * Presents one security to the interface library as an observer. The code is kept as a fixed-width
 * field, and IsNeedUpdate picks out the history data meant for this observer by comparing that
 * field. Construction and destruction also keep two process-wide counters, one for numbering and
 * one for live objects.
 */
#include "quotedata/uZrHQSecOBServer.h"

#include <cstring>

namespace quotedata {
namespace {

std::atomic<std::int32_t> gCreated{0};
std::atomic<std::int32_t> gLive{0};

}  // namespace

TZrHQSecObServer::TZrHQSecObServer() : m_nObserverID(++gCreated) { ++gLive; }

TZrHQSecObServer::~TZrHQSecObServer() { --gLive; }

std::int32_t TZrHQSecObServer::LiveCount() { return gLive.load(); }

TZrObserverRankingCondition TZrHQSecObServer::GetRankingCondition() {
    FThread.check();
    return TZrObserverRankingCondition{};
}

TZrSymbolData TZrHQSecObServer::GetSymbol(std::int32_t Index) {
    FThread.check();
    TZrSymbolData result;
    if (Index != 0)
        return result;
    // A symbol without items does not count as set; the answer is then built from the code field
    // alone.
    if (!FSymbolData.FItemArray.empty())
        return FSymbolData;
    result.FZelmCode = GetSecurityID();
    return result;
}

bool TZrHQSecObServer::IsNeedUpdate(const TZrTavroDesc& ADataDesc) {
    FThread.check();
    // The whole 30-byte fields are compared: case matters, and so does
    // anything after the code.
    for (const hqcalc::TTavroHisDesc& d : ADataDesc.FHisDesc) {
        char field[hqcalc::kZelmCodeSize];
        // Both sides go through the same writer, so an overlong code is cut alike on each.
        hqcalc::WriteZelmCodeField(field, d.FZelmCode);
        if (std::memcmp(field, FSecurityID, sizeof field) == 0)
            return true;
    }
    return false;
}

void TZrHQSecObServer::SetSecurityID(const std::string& Value) {
    FThread.check();
    hqcalc::WriteZelmCodeField(FSecurityID, Value);
}

std::string TZrHQSecObServer::GetSecurityID() const {
    FThread.check();
    return hqcalc::ReadZelmCodeField(FSecurityID);
}

}  // namespace quotedata
