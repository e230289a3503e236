#include "session/ZrSystemSectors.h"

#include <charconv>
#include <map>
#include <unordered_set>

#include "core/contracts/ICache.h"
#include "core/contracts/ISessionServices.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "session/WebFormat.h"
#include "session/ZrSecurities.h"

namespace session {

std::vector<TZrSystemSectorRecord> ParseSectorFile(const std::string& APayload) {
    const TNameValueText text = TNameValueText::Parse(APayload);
    if (text.Value("flag") != "1")
        throw EReadError("sector file: the service refused it: " + text.Value("error"));
    const std::vector<std::string> rows = text.Values("sector");
    // Sized once, the codes of each sector too: the records stay for the
    // session, and vectors grown by doubling would keep up to half of
    // themselves unused.
    std::vector<TZrSystemSectorRecord> records;
    records.reserve(rows.size());
    std::unordered_set<std::string> ids{"0"};
    for (const std::string& row : rows) {
        const std::vector<std::string> f = SplitRow(row);
        if (f.size() < 4 || f[0].empty() || f[2].empty())
            throw EReadError("sector file: a sector without an id, a name or a type");
        if (!ids.insert(f[0]).second)
            throw EReadError("sector file: the id " + f[0] + " twice");
        if (!ids.count(f[1]) || f[1] == f[0])
            throw EReadError("sector file: the sector " + f[0] + " before its parent " + f[1]);
        TZrSystemSectorRecord r{f[0], f[1], f[2], 0, {}};
        const auto [end, ec] = std::from_chars(f[3].data(), f[3].data() + f[3].size(), r.Type);
        if (ec != std::errc() || end != f[3].data() + f[3].size())
            throw EReadError("sector file: the type of " + f[0] + " is no number");
        std::unordered_set<std::string> seen;
        r.Codes.reserve(f.size() - 4);
        for (std::size_t i = 4; i < f.size(); ++i) {
            std::string code = platform::text::asciiUpper(f[i]);
            if (!code.empty() && seen.insert(code).second)
                r.Codes.push_back(std::move(code));
        }
        records.push_back(std::move(r));
    }
    return records;
}

TZrSystemSectorStore::TZrSystemSectorStore(TZrSessionSettings ASettings, std::string AServerAddress,
                                           std::string ASessionHeader)
    : FSettings(std::move(ASettings)),
      FServerAddress(std::move(AServerAddress)),
      FSessionHeader(std::move(ASessionHeader)),
      FRoot(zrMake<TZrBaseSector>("0", "", 0, true)) {}

TZrSystemSectorStore::~TZrSystemSectorStore() { Unpublish(); }

std::filesystem::path TZrSystemSectorStore::LocalFile() const { return platform::paths::userDir() / "SectorFile.txt"; }

std::string TZrSystemSectorStore::Load() {
    std::vector<TZrSystemSectorRecord> records;
    const std::string from =
        LoadServiceFile(FServerAddress, "sectors", FSettings, FSessionHeader, LocalFile(),
                        [&records](const std::string& APayload) { records = ParseSectorFile(APayload); });
    auto root = zrMake<TZrBaseSector>("0", "", 0, true);
    std::map<std::string, TZrBaseSector*> byID{{"0", root.get()}};
    for (TZrSystemSectorRecord& r : records) {
        auto sector = zrMake<TZrBaseSector>(r.ID, r.Name, r.Type, true);
        sector->SetElements(std::move(r.Codes));
        byID[r.ID] = sector.get();
        byID.at(r.ParentID)->AttachSubSector(sector);
    }
    FRoot = root;
    return from;
}

void TZrSystemSectorStore::Publish(IZrContext* AContext) {
    Unpublish();
    ZrPtr<IZrCacheSessionData> data =
        AContext ? zrQuery<IZrCacheSessionData>(AContext->GetCache()) : ZrPtr<IZrCacheSessionData>();
    if (!data)
        return;
    FContext = AContext;
    data->SetSystemSectors(ZrPtr<IZrSector>(FRoot.get()));
}

void TZrSystemSectorStore::Unpublish() {
    if (!FContext)
        return;
    if (ZrPtr<IZrCacheSessionData> data = zrQuery<IZrCacheSessionData>(FContext->GetCache()))
        data->SetSystemSectors(nullptr);
    FContext = nullptr;
}

}  // namespace session
