#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/log/DayLog.h"

class IZrCommPool;

// The bank-product pages' way to the data broker and their day log. Posts
// go through the context's communication pool, which knows the session's
// servers; any thread.
namespace reportcentre::financing {

// The path and query of an address, upper case, as the pool's action:
// "http://h:p/Pelmo/X.aspx?g=s" gives "/PELMO/X.ASPX?G=S"; an address
// without a "/" after the scheme gives the whole rest.
std::string GetURLPath(std::string_view AURL);

// The data broker's stock group on the server of that address (the
// session's qualified address, with or without its scheme).
std::string DataBrokerURL(const std::string& AServerAddress);

// Posts the body as a snapshot data request (no compression, no
// enciphering) and gives the answer. Throws core's Exception "Error Message"
// followed by the cause when the pool is missing or the post fails.
std::string PostURCData(IZrCommPool* APool, const std::string& AURL, const std::string& AReqID,
                        const std::string& AServerAlias, const std::string& APostData);

// The bank-product pages' day log, in the log folder's "BankFinancing".
class TZrBankFinancingLogger : public core::log::TZrBaseLog {
public:
    static TZrBankFinancingLogger& CreateLog();
    explicit TZrBankFinancingLogger(core::log::WallClock AClock = {});
    std::filesystem::path GetLogPath() const override;
};

// One line into that log; never throws.
void BankFinancingLog(std::string_view AText) noexcept;

}  // namespace reportcentre::financing
