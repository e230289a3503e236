// FPConfig.xml: the component catalogue, page templates, recent lists and
// options of the pad. The system copy is read first, then the user's; only
// the user's is written.

#include <filesystem>
#include <system_error>

#include <pugixml.hpp>

#include "core/base/FunctionKeys.h"
#include "core/xml/XmlHelpers.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"
#include "pad/PadXml.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace pad {

namespace {

using xml::Attr;
using xml::ForEachElement;

// True only for "true" in any letter case.
bool BoolText(const std::string& AText) { return platform::text::asciiUpper(AText) == "TRUE"; }

std::int32_t ShortKeyCode(const std::string& AText) { return core::FunctionKeyCode(AText); }

// Turns one element of a ComponentsGroup into a catalogue entry. The element's own tag is not
// looked at, and the name is taken as it stands: ReadFPConfig tests it afterwards and drops the
// entry if it fails.
std::unique_ptr<TCompositeComponentsList> ReadComponent(pugi::xml_node c) {
    auto node = std::make_unique<TCompositeComponentsList>();
    node->FName = Attr(c, "name");
    // Set only when the attribute is present, so an entry without it keeps the default of its type
    // instead of being forced to false.
    if (c.attribute("createhqframe"))
        node->FCreateHQFrame = BoolText(Attr(c, "createhqframe"));
    node->FInitAction = Attr(c, "initaction");
    node->FSignalAction = Attr(c, "signalaction");
    const std::string captionType = Attr(c, "captiontype");
    // The match is exact, unlike that of BoolText: "sector" gives ctSector, while "Sector" or an
    // unknown word falls through to ctNormal.
    node->FCaptionType = captionType == "sector" ? ctSector : captionType == "zelmcode" ? ctZelmCode : ctNormal;
    node->m_aInitParams = SplitPadList(Attr(c, "initparam"), ',');
    node->m_aSignalParams = SplitPadList(Attr(c, "signalparam"), ',');
    node->m_aAcceptSignals = SplitPadList(Attr(c, "acceptsignal"), ',');
    node->FCaption = Attr(c, "caption");
    node->FDefWidth = core::GetXmlAttrInt(c, "defwidth", 0);
    node->FDefHeight = core::GetXmlAttrInt(c, "defheight", 0);
    // "Command" means two things depending on its depth. Directly under the component it is a full
    // command with key and parameters; inside AcceptHQConfigCommand only its name is kept. Both
    // lists follow document order.
    ForEachElement(c, [&](pugi::xml_node k) {
        const std::string_view tag = k.name();
        if (tag == "Command") {
            TCompositeCommand cmd;
            cmd.CommandName = Attr(k, "name");
            cmd.nShortKey = ShortKeyCode(Attr(k, "shortkey"));
            cmd.Params = SplitPadList(Attr(k, "params"), ',');
            node->m_aCommands.push_back(std::move(cmd));
        } else if (tag == "AcceptHQConfigCommand") {
            ForEachElement(k, [&](pugi::xml_node a) {
                if (std::string_view(a.name()) == "Command")
                    node->m_aAcceptHQConfigCommands.push_back(Attr(a, "name"));
            });
        }
    });
    return node;
}

// Keeps document order and does not filter duplicates. Callers assign the result over their list,
// so an element that is present but empty empties the list that an earlier file had filled.
std::vector<std::string> ReadNames(pugi::xml_node AParent, const char* ATag) {
    std::vector<std::string> names;
    ForEachElement(AParent, [&](pugi::xml_node n) {
        if (std::string_view(n.name()) == ATag)
            names.push_back(Attr(n, "name"));
    });
    return names;
}

}  // namespace

// Returns false when there is no system configuration path, whichever file is asked for, and when
// the file is missing or cannot be read. Values are applied as they are met, so a failure halfway
// leaves the ones already read in place.
bool TCompositeWidgetsMgr::LoadFPConfig(const std::string& AFPConfigFile) {
    FThread.check();
    std::error_code ec;
    // This test stands outside the try block; the error_code form reports a bad path as "not a
    // file" instead of throwing.
    if (FSysConfigPath.empty() || !fs::is_regular_file(AFPConfigFile, ec))
        return false;
    try {
        return ReadFPConfig(AFPConfigFile);
    } catch (const std::exception& e) {
        PadLog("reading " + AFPConfigFile + ": " + e.what());
        return false;
    }
}

// Applies each top-level element straight to the members, which is how one file is laid over
// another: a section the second file lacks keeps what the first one set. The name of the root
// element is not tested.
bool TCompositeWidgetsMgr::ReadFPConfig(const std::string& AFPConfigFile) {
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, AFPConfigFile))
        return false;
    // children() also yields comments and text, hence the filter on element nodes.
    for (pugi::xml_node n : doc.document_element().children()) {
        if (n.type() != pugi::node_element)
            continue;
        const std::string_view tag = n.name();
        if (tag == "MainControlInfo") {
            // The fallbacks belong to the element, not to the earlier file. If the first file sets
            // width 800 and the second has a MainControlInfo without width, the result is 600, not
            // 800.
            FreePadMainInitX = core::GetXmlAttrInt(n, "posx", 0);
            FreePadMainInitY = core::GetXmlAttrInt(n, "posy", 0);
            FreePadMainInitWidth = core::GetXmlAttrInt(n, "width", 600);
            SetFreePadMainInitHeight(core::GetXmlAttrInt(n, "height", 90));
        } else if (tag == "Components") {
            // The tree has three levels: a nameless root, the groups, and the components of each
            // group. It is built aside and moved in at the end, so an exception on the way leaves
            // the former catalogue, and a finished one replaces it whole without merging.
            auto root = std::make_unique<TCompositeComponentsList>();
            ForEachElement(n, [&](pugi::xml_node g) {
                if (std::string_view(g.name()) != "ComponentsGroup")
                    return;
                auto group = std::make_unique<TCompositeComponentsList>();
                group->FCaption = Attr(g, "caption");
                ForEachElement(g, [&](pugi::xml_node c) {
                    auto node = ReadComponent(c);
                    // The name becomes the "<name>_<id>" folder of every
                    // instance and names the layout file.
                    if (!IsValidComponentPart(node->FName)) {
                        PadLog("component skipped, its name is no folder name: \"" + node->FName + "\"");
                        return;
                    }
                    group->m_lstChild.push_back(std::move(node));
                });
                root->m_lstChild.push_back(std::move(group));
            });
            FComponentsList = std::move(root);
        } else if (tag == "MainFrame") {
            // Reset before decoding, so that no field of a link read from an earlier file shows
            // through; the default style is put in as the starting value.
            FMainFrameInfo = {};
            FMainFrameInfo.LayoutStyle = FDefaultStyle;
            // A link that cannot be decoded ends the reading here: later elements of this file are
            // not applied, those before it stay, and the result is still true. The same failure in
            // PageTemplates gives false.
            if (!DecodeFPLink(Attr(n, "fplink"), FMainFrameInfo)) {
                ShowMessage("解析 FPConfig.xml MainFrame 节点出现异常！", "", TPadMsgIcon::None);
                return true;
            }
        } else if (tag == "PageTemplates") {
            m_lstPageTemp.clear();
            // A return inside the lambda leaves only the current element, so this flag makes the
            // remaining ones pass untouched. With three templates and the second one bad, the list
            // ends up holding the first alone.
            bool bad = false;
            ForEachElement(n, [&](pugi::xml_node p) {
                if (bad || std::string_view(p.name()) != "PageInfo")
                    return;
                TCompositePageTempInfo info;
                info.Name = Attr(p, "name");
                info.FPLink.LayoutStyle = FDefaultStyle;
                if (!DecodeFPLink(Attr(p, "fplink"), info.FPLink)) {
                    bad = true;
                    return;
                }
                m_lstPageTemp.push_back(std::move(info));
            });
            if (bad) {
                ShowMessage("解析 PageTemplates 节点出现异常", "", TPadMsgIcon::None);
                return false;
            }
        } else if (tag == "RecommendComponents") {
            m_lstRecommendComponents = ReadNames(n, "Component");
        } else if (tag == "LastViews") {
            m_lstLastViews = ReadNames(n, "View");
        } else if (tag == "LastComponents") {
            m_lstLastComponents = ReadNames(n, "Component");
        } else if (tag == "Options") {
            // An option that is not listed keeps its value. One that is listed becomes false for
            // any text but "true", so "1" and "yes" both switch it off.
            ForEachElement(n, [&](pugi::xml_node o) {
                const std::string_view name = o.name();
                const bool v = BoolText(Attr(o, "value"));
                if (name == "MoveWithFreePadMain")
                    MoveWithFreePadMain = v;
                else if (name == "LinkWindow")
                    LinkWindow = v;
                else if (name == "HideCaption")
                    HideCaption = v;
                else if (name == "MouseDirect")
                    MouseDirect = v;
                else if (name == "MouseDirectAndFlashWindow")
                    MouseDirectAndFlashWindow = v;
                else if (name == "AutoStartFreePad")
                    AutoStartFreePad = v;
            });
        }
    }
    return true;
}

// Writes only the window position and size, the recent lists and the options. The catalogue, main
// frame, templates and recommended components are left out, so reading this file after the system
// copy does not disturb them.
bool TCompositeWidgetsMgr::SaveFPConfig(const std::string& AUsrFPConfigFile) {
    FThread.check();
    try {
        pugi::xml_document doc;
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = doc.append_child("FreePadConfiguration");
        pugi::xml_node main = root.append_child("MainControlInfo");
        main.append_attribute("posx") = FreePadMainInitX;
        main.append_attribute("posy") = FreePadMainInitY;
        main.append_attribute("width") = FreePadMainInitWidth;
        main.append_attribute("height") = FFreePadMainInitHeight;
        // Written even when the list is empty. On the next load the empty element then clears any
        // recent views that the system copy brought in.
        pugi::xml_node views = root.append_child("LastViews");
        for (const std::string& v : m_lstLastViews)
            views.append_child("View").append_attribute("name") = v.c_str();
        pugi::xml_node comps = root.append_child("LastComponents");
        for (const std::string& c : m_lstLastComponents)
            comps.append_child("Component").append_attribute("name") = c.c_str();
        pugi::xml_node options = root.append_child("Options");
        // These names are the element tags that ReadFPConfig compares with. A new option has to be
        // added in both places, or it is written and then ignored on load.
        const std::pair<const char*, bool> values[] = {
            {"MoveWithFreePadMain", MoveWithFreePadMain},
            {"LinkWindow", LinkWindow},
            {"HideCaption", HideCaption},
            {"MouseDirect", MouseDirect},
            {"MouseDirectAndFlashWindow", MouseDirectAndFlashWindow},
            {"AutoStartFreePad", AutoStartFreePad},
        };
        for (const auto& [name, value] : values)
            options.append_child(name).append_attribute("value") = value ? "true" : "false";
        std::error_code ec;
        // The error is not examined here; if the folder could not be made, save_file below fails
        // and its false is the answer.
        fs::create_directories(fs::path(AUsrFPConfigFile).parent_path(), ec);
        return doc.save_file(AUsrFPConfigFile.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
    } catch (const std::exception& e) {
        PadLog("writing " + AUsrFPConfigFile + ": " + e.what());
        return false;
    }
}

}  // namespace pad
