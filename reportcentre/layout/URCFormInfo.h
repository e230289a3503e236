#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

// A report of the catalogue: how it opens (a downloaded layout or a web
// page), the security universe it works on, its names and catalogue label.
// Qt-free.
namespace reportcentre::layout {

enum TURCFrameType : std::uint8_t {
    tfStock,
    tfFund,
    tfBond,
    tfHK,
    tfFundManager,
    tfFinancing,
    tfCSRC,
    tfCapital,
    tfGEM,
    tfInsurance,
    tfYGSM,
    tfBrokersFinancing,
    tfBankFinancing,
    tfMarketOV,
    tfFutures,
    tfSASAC,
    tfTaiWan,
    tfHKWarrant,
    tfTrust,
    tfTarskKaplen,
    tfFundSales,
    tfFundSormi,
    tfHarnot,
    tfDrovi,
};

enum TURCDisplayType : std::uint8_t { udtDFM, udtURL };

// The catalogue's numeric code ("1" to "21", letter case ignored); any
// other code gives tfStock.
TURCFrameType FrameTypeOfCatalogCode(std::string_view ACode);
// The name form the data broker gives ("tfFund", letter case ignored); the
// kinds without a number code and unknown names give tfStock.
TURCFrameType FrameTypeFromName(std::string_view AName);
// The letter code of the favourites file; kinds without one write "s".
std::string FrameTypeToFavCode(TURCFrameType AType);
// The letter form of the report lists' vocabulary: as the favourites', but
// tfHKWarrant, whose "hkw" is only read, gives "s". (The favourites file
// keeps "hkw", so that a saved warrant report keeps its type.)
std::string FrameTypeToLetterCode(TURCFrameType AType);
// Exact comparison; an unknown code reads as tfStock.
TURCFrameType FrameTypeOfFavCode(std::string_view ACode);

class TURCFormInfo {
public:
    // Fills the facts from one catalogue element; a folder element (not "t")
    // sets only the names.
    void LoadFromXmlNode(const pugi::xml_node& ANode);

    std::string ID;
    std::string Name;
    std::string EnName;
    std::string Catalog;
    bool ShowSectors = false;
    bool HotType = false;
    TURCFrameType FrameType = tfStock;
    TURCDisplayType DisplayType = udtDFM;
};

}  // namespace reportcentre::layout
