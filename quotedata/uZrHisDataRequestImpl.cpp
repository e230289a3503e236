#include "quotedata/uZrHisDataRequestImpl.h"

#include "platform/text/Text.h"

namespace quotedata {

std::int32_t TZrHisDataRequestInfo::GetParam(std::int32_t AIndex) const {
    return AIndex == 1 || AIndex == 2 ? FParam[AIndex - 1] : 0;
}

void TZrHisDataRequestInfo::SetParam(std::int32_t AValue, std::int32_t AIndex) {
    if (AIndex == 1 || AIndex == 2)
        FParam[AIndex - 1] = AValue;
}

bool TZrHisDataReqMgr::AddRequestID(std::unique_ptr<TZrHisDataRequestInfo>& AInfo) {
    if (!AInfo)
        return false;
    const std::string key = std::to_string(AInfo->GetRequestID());
    if (FIDList.count(key))
        return false;
    FIDList.emplace(key, std::move(AInfo));
    return true;
}

bool TZrHisDataReqMgr::DelRequestID(std::int32_t AIndex) { return FIDList.erase(std::to_string(AIndex)) > 0; }

bool TZrHisDataReqMgr::FindRequestID(const std::string& AZelmCode, const std::vector<std::int32_t>& AParams) const {
    if (AParams.size() != 2)
        return false;
    for (const auto& [key, info] : FIDList)
        if (platform::text::asciiEqualNoCase(info->GetSecurityID(), AZelmCode) && info->GetParam(1) == AParams[0] &&
            info->GetParam(2) == AParams[1])
            return true;
    return false;
}

}  // namespace quotedata
