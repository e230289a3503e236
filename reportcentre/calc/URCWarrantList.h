#pragma once

// The warrant calculator's list: the listed warrants of the system file
// (downloaded into the data folder, with their exercise tables and the
// risk-free rate) and the user's own warrants of the user file, which is
// the only one written. Qt-free; the calculator's tree is filled from
// WarrantTreeOf.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reportcentre::calc {

enum class TwlWarrantType : std::uint8_t { wtSystem, wtUser };
enum class TwlWarrantExerciseClass : std::uint8_t { wecEuropean, wecAmerican, wecBermudan };
enum class TwlWarrantExerciseType : std::uint8_t { wetCall, wetPut };
// Named by what the editor's list and the stored value mean: item 0
// "股本权证", item 1 "备兑权证".
enum class TwlWarrantStyle : std::uint8_t { wsCapital, wsCovered };

inline constexpr const char* kSystemWarrantFile = "SystemWarrantInfo.xml";
inline constexpr const char* kUserWarrantFile = "UserWarrantInfo.xml";
inline constexpr float kDefaultFreeRiskRate = 2.25f;

struct TwlWarrantItem {
    double exercisePrice = 0, putPrice = 0, securityPrice = 0, warrantShare = 0, warrantPrice = 0, exerciseRatio = 0,
           capitalStock = 0;
    std::string warrantName, underlyingSecurityCode, underlyingSecurityName, maturityDate, warrantCode;
    TwlWarrantExerciseClass exerciseClass = TwlWarrantExerciseClass::wecEuropean;
    TwlWarrantExerciseType exerciseType = TwlWarrantExerciseType::wetCall;
    TwlWarrantStyle warrantStyle = TwlWarrantStyle::wsCapital;
    TwlWarrantType warrantType = TwlWarrantType::wtUser;
    std::string XingQuanQiShiRi, CunXuQiShiRi, XingQuanJieZhiRi;
};

// One entry of a listed warrant's exercise table (zero when none).
struct TExerciseInfo {
    std::string WarrantZelmCode;  // at most 20 characters
    std::string ExerciseDate;     // "YYYYMMDD"
    double ExercisePrice = 0;
    double ExerciseRatio = 0;
    bool operator==(const TExerciseInfo&) const = default;
};

struct TaExerciseInfo {
    std::string WarrantZelmCode;
    std::vector<TExerciseInfo> ExerciseInfos;
};

// The data of one node of the calculator's warrant tree.
struct TWarrantInfo {
    std::string WarrantZelmCode, WarrantName;
    bool SystemWarrant = false;
    int IndexOfList = 0;
};
struct TWarrantTree {
    std::vector<TWarrantInfo> Listed;  // "已上市权证(A股)"
    std::vector<TWarrantInfo> User;    // "自定义权证"
};

class TwlWarrantList {
public:
    // Clears the list and reads the system file, then the user file; a file
    // that is missing or unreadable contributes nothing.
    void LoadWarrants(const std::filesystem::path& ASystemFile, const std::filesystem::path& AUserFile);
    // Writes the user warrants to the user file (its folder made when
    // missing); throws the file error when it cannot be written.
    void SaveUserWarrant() const;
    // The exercise terms of a listed warrant in force on a trade date.
    TExerciseInfo GetNewExerciseInfo(const std::string& AZelmCode, const std::string& ATradeDate) const;

    float FreeRiskRate() const { return FFreeRiskRate; }
    void SetFreeRiskRate(float AValue) { FFreeRiskRate = AValue; }
    std::vector<TwlWarrantItem>& Items() { return FItems; }
    const std::vector<TwlWarrantItem>& Items() const { return FItems; }
    const std::vector<TaExerciseInfo>& ExerciseInfos() const { return FExerciseInfos; }
    const std::filesystem::path& SystemFileName() const { return FSystemFileName; }
    const std::filesystem::path& UserFileName() const { return FUserFileName; }

private:
    void ReadSystemFile();
    void ReadUserFile();

    std::filesystem::path FSystemFileName, FUserFileName;
    std::vector<TwlWarrantItem> FItems;
    std::vector<TaExerciseInfo> FExerciseInfos;
    float FFreeRiskRate = kDefaultFreeRiskRate;
};

// The two branches of the calculator's tree, in list order.
TWarrantTree WarrantTreeOf(const TwlWarrantList& AList);
// The total share capital a new user warrant starts with.
inline double GetCapitalStockDefault() { return 0; }
// Where the files live: the data folder's "WarrantCalculator" and the user
// folder's "Warrant".
std::filesystem::path SystemWarrantPath(const std::filesystem::path& ADataFolder);
std::filesystem::path UserWarrantPath(const std::filesystem::path& AUserFolder);
// Saves a downloaded warrant file into the data folder's
// "WarrantCalculator" (made when missing); an empty answer leaves the file.
void SaveWarrantFile(const std::filesystem::path& ADataFolder, const std::string& AFileName,
                     const std::string& AContent);

}  // namespace reportcentre::calc
