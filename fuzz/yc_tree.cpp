// Fuzz target: the yield curves' untrusted texts: the curve-tree stream of
// the service built into a tree, its risk-property texts, and the comma
// lists of fitted parameters evaluated as a curve. Whatever the bytes,
// counts and lengths stay within the input, a cycle of parents leaves the
// tree sound, a tree deeper than the program's cap is refused whole, and a
// list that is no numbers is one exception.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bond/yieldcurve/uZrYCCurveTree.h"
#include "bond/yieldcurve/uZrYCDataDefine.h"
#include "bond/yieldcurve/uZrYCSpaceLink.h"
#include "core/contracts/ZrExceptions.h"
#include "core/xml/XmlHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bond::yieldcurve::ArrayOfBondCurveCfgNode nodes;
    std::string error;
    (void)bond::yieldcurve::ReadCurveTreeNodes(bytes, nodes, error);
    auto curves = bond::yieldcurve::BuildBondCurves(nodes);
    // A tree is built only within the program's depth for a server's trees.
    const int depth = bond::yieldcurve::CurveTreeDepth(bond::yieldcurve::CurveTreeParents(nodes));
    if ((depth > core::ServerTreeDepth()) != (curves->Count() == 0 && !nodes.empty()))
        std::abort();
    for (const auto& n : nodes)
        (void)curves->FindRiskNodeByID(n.ParentID);
    (void)bond::yieldcurve::BondCurvesToXml(*curves);
    bond::yieldcurve::TZrBondCurveSpaceManager spaces;
    auto* space = new bond::yieldcurve::TZrYCSpace(&spaces);
    space->SetBondCurves(std::move(curves));
    (void)bond::yieldcurve::FillCurveTree(spaces, bond::yieldcurve::TYCTreeFilter::All, nullptr, true, true, false);
    (void)bond::yieldcurve::ParseRiskProperty(bytes);
    // The text as two comma lists: knots before the first ';', parameters after.
    const std::size_t split = bytes.find(';');
    try {
        const auto knots = bond::yieldcurve::ParseDoubleList(bytes.substr(0, split));
        const auto params =
            bond::yieldcurve::ParseDoubleList(split == std::string_view::npos ? "" : bytes.substr(split + 1));
        for (double t = 0; t <= 30; t += 0.5) {
            (void)bond::yieldcurve::SpotRate(params, knots, t);
            (void)bond::yieldcurve::ForwardRate(params, knots, t, 0.5);
            (void)bond::yieldcurve::SplineYield(params, knots, t);
        }
    } catch (const EConvertError&) {
        // A part that is no number.
    }
    return 0;
}
