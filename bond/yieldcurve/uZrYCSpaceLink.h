#pragma once

// The two kinds of curve-space link. The file-system link keeps a space's
// tree in "ModelConfig.xml" of its folder (the system's spaces in
// etc/BondAnalysis/Data/<space>, read from the user's copy or else the
// installation's and written only to the user's copy); the web-service
// link builds the tree from the curve nodes of the tree download. Neither
// stores curve data: the models fetch it themselves.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCSpace.h"

namespace bond::yieldcurve {

class TZrBondCurveSpaceLinkFileSystem : public TBondCurveSpaceLink {
public:
    using TBondCurveSpaceLink::TBondCurveSpaceLink;

    void ReadConfigFromXml(pugi::xml_node ANode) override;
    void WriteConfigToXml(pugi::xml_node ANode) const override;
    std::unique_ptr<TBondCurves> QueryBondCurves() override;
    // Its own file: the delivered nodes are the web service's.
    std::unique_ptr<TBondCurves> QueryBondCurvesEx(const std::vector<BondCurveCfgNode>&) override {
        return QueryBondCurves();
    }
    // Rewrites the tree file; a deleted curve's data folder goes too, but
    // only a NodeID in GUID form names a folder (others are skipped and logged).
    void SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction) override;
    void Connect() override { LinkStatus = TBondCurveSpaceLinkStatus::bslsNormal; }
    const char* SpaceLinkTypeID() const override { return "SpaceLinkFileSystem"; }
    const char* SpaceLinkTypeName() const override { return "文件系统"; }

    // The folder the tree is read from and the one it is written to.
    std::filesystem::path ReadRoot() const;
    std::filesystem::path WriteRoot() const;
    void SetFileRootPath(const std::string& AValue);
    const std::string& FileRootPath() const { return FFileRootPath; }
    // Lines for the module log.
    std::function<void(const std::string&)> OnLog;

private:
    std::filesystem::path Root(bool AWrite) const;
    std::string FFileRootPath;
};

class TZrBondCurveSpaceLinkWebService : public TBondCurveSpaceLink {
public:
    using TBondCurveSpaceLink::TBondCurveSpaceLink;

    // Its address is written to the registry and never read back.
    void ReadConfigFromXml(pugi::xml_node) override {}
    void WriteConfigToXml(pugi::xml_node ANode) const override;
    std::unique_ptr<TBondCurves> QueryBondCurvesEx(const std::vector<BondCurveCfgNode>& ACurveNodes) override;
    // Before any download it has no nodes: an empty tree.
    std::unique_ptr<TBondCurves> QueryBondCurves() override { return std::make_unique<TBondCurves>(); }
    // A new ID on insert, then "不支持此项操作".
    void SaveChange(TRiskGroup* ARiskNode, TBondCurveAction AAction) override;
    void Connect() override { LinkStatus = TBondCurveSpaceLinkStatus::bslsNormal; }
    const char* SpaceLinkTypeID() const override { return "SpaceLinkWebService"; }
    const char* SpaceLinkTypeName() const override { return "网络服务"; }

    std::string WebServiceAddress;
};

// Registers both link classes (file system first); once at start.
void RegisterYieldCurveLinks();

// "BondType:a,b;TradeMarket:c": nullptr for an empty text.
std::unique_ptr<TRiskProperty> ParseRiskProperty(std::string_view AText);
// The tree of the curve nodes: parents resolved after every node exists
// (ParentID compared without case, CurveTreeParents), siblings in the
// nodes' order. A tree deeper than core::ServerTreeDepth() gives an empty one.
std::unique_ptr<TBondCurves> BuildBondCurves(const std::vector<BondCurveCfgNode>& ACurveNodes);
// The tree file's text and its reading (any root element).
std::string BondCurvesToXml(const TBondCurves& ACurves);
void ReadBondCurvesXml(pugi::xml_node ARoot, TBondCurves& ACurves);

}  // namespace bond::yieldcurve
