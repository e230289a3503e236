#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The history requests a widget has sent and not yet seen answered, by
// request id, so that it neither sends one twice nor keeps a record past its
// answer.
namespace quotedata {

class TZrHisDataRequestInfo {
public:
    const std::string& GetSecurityID() const { return FSecurityID; }
    void SetSecurityID(const std::string& AValue) { FSecurityID = AValue; }
    std::int32_t GetRequestID() const { return FRequestID; }
    void SetRequestID(std::int32_t AValue) { FRequestID = AValue; }
    // Parameters 1 and 2; any other index reads 0 and is not stored.
    std::int32_t GetParam(std::int32_t AIndex) const;
    void SetParam(std::int32_t AValue, std::int32_t AIndex);

private:
    std::string FSecurityID;
    std::int32_t FRequestID = 0;
    std::int32_t FParam[2] = {0, 0};
};

class TZrHisDataReqMgr {
public:
    // Takes the record unless its id is pending already; then the caller
    // keeps it (false).
    bool AddRequestID(std::unique_ptr<TZrHisDataRequestInfo>& AInfo);
    bool DelRequestID(std::int32_t AIndex);
    // A pending record of the code (ignoring case) whose two parameters are
    // the two given; any other number of parameters finds nothing.
    bool FindRequestID(const std::string& AZelmCode, const std::vector<std::int32_t>& AParams) const;
    void Clear() { FIDList.clear(); }
    std::size_t Count() const { return FIDList.size(); }

private:
    // Keyed by the id's decimal text, in text order.
    std::map<std::string, std::unique_ptr<TZrHisDataRequestInfo>> FIDList;
};

}  // namespace quotedata
