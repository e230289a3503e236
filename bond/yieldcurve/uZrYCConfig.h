#pragma once

// The yield curves' system configuration, "BondCurveSys.config" in the
// bond configuration folder (etc/BondAnalysis): the key years of curves
// and of short-term curves, the curve-tree version the client asks for,
// whether curves of every status are listed, and a few switches and
// service addresses. Read once, never written. A switch is set only by
// Value="True" exactly; loading stops at the first failure and keeps what
// it read before.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace bond::yieldcurve {

inline constexpr const char* kYCConfigFolder = "BondAnalysis";
inline constexpr const char* kYCSysConfigFile = "BondCurveSys.config";

class TZrBondCurveSysConfig {
public:
    bool AllowCurveStatusManager = false;
    bool AllowSpaceManager = false;
    bool InitUserDefineSpace = false;
    bool BatchMakeCurveData = false;
    TStringList AllowManagerCurveTypes, BondTypes, TradeMarkets, TermStruKeyYears;
    std::vector<double> BondCurveKeyYears, ShortTermKeyYears;
    std::string MatlabServiceUrl, BondDataServiceUrl, ZelmBondCurveSpaceServiceUrl;
    std::string YCTreeVersion;

    // Reads the XML text; false (what came before the failure kept) when
    // it does not parse or a key year is no number.
    bool LoadFromText(std::string_view AText);
    bool LoadFromFile(const std::filesystem::path& AFile);
};

// The process's configuration, loaded from the user's copy or the
// installation's file on the first call (a missing file leaves it empty).
// Main thread.
const TZrBondCurveSysConfig& GetBondCurveSysConfig();
// Loads it again from the files (tests, and a new installation root).
void ReloadBondCurveSysConfig();

// "BondAnalysis/" + AName, as the user's copy or else the installation's;
// empty when neither exists.
std::filesystem::path FindYCEtcFile(std::string_view AName);
// Where the program writes AName: the user's copy of the installation's file.
std::filesystem::path YCUserEtcFile(std::string_view AName);

}  // namespace bond::yieldcurve
