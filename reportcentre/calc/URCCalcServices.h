#pragma once

// The calculators' and bank-product pages' shared functions that reach the
// context: posting a report-centre command through the communication pool,
// sector membership, the warrant reference file's download, XML loading,
// the data and user folders and the bank-product pages' day log. Security
// names and types come from reportcentre/common/URCServices.h, sector
// members from FillSectorMemberList there. Main thread unless the caller
// runs them elsewhere (the bank-product requests post from their threads).

#include <filesystem>
#include <memory>
#include <string>

#include "core/log/uZrBaseLogger.h"

class IZrContext;
namespace pugi {
class xml_document;
}

namespace reportcentre::calc {

// Posts APostData to AURL's path on the alias's server through the
// context's pool; the answer's bytes. Throws Exception "Error Message" +
// the cause on any failure (no pool, a status other than success).
std::string PostURCData(IZrContext* AContext, const std::string& AURL, const std::string& AReqID,
                        const std::string& AServerAlias, const std::string& APostData);
// False for an unknown sector; else whether it or a sub-sector holds ACode.
bool SectorContainsCode(IZrContext* AContext, const std::string& ASectorName, const std::string& ACode);
// The "netserver" alias's address from the session (empty without one).
std::string GetHelpServerAddress(IZrContext* AContext);
// False when the file is missing or does not load; never throws.
bool LoadXMLFile(pugi::xml_document& ADocument, const std::filesystem::path& AFileName);
// Downloads "/RunImage/data/WarrantCalculator/" + AFileName from
// "netserver" into ADataFolder's "WarrantCalculator" (made when missing); an
// empty answer leaves the file. Throws the download's or the save's error.
void DownloadWarrantFile(IZrContext* AContext, const std::string& AFileName, const std::filesystem::path& ADataFolder);
std::filesystem::path GetDataFolder();
std::string GetContextUserID(IZrContext* AContext);
std::filesystem::path GetUserFolder(const std::string& AUserID);
inline std::string PassCode(const std::string& ACode) { return ACode; }

// The bank-product pages' day log, in the log folder's "BankFinancing".
class TZrBankFinancingLogger : public TZrBaseLogger {
public:
    explicit TZrBankFinancingLogger(std::filesystem::path AFolder = {});
    std::filesystem::path GetLogFolder() const override;
    // The program's one log, made on first use.
    static TZrBankFinancingLogger& CreateLog();

private:
    std::filesystem::path FFolder;
};
// One line into that log (any thread); a line it cannot take is dropped.
void BankFinancingLog(const std::string& AText) noexcept;

}  // namespace reportcentre::calc
