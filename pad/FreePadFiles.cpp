// The files of the pad model: ViewsConfig.xml of a view set, ViewConfig.xml
// of a view, PageConfig.xml of a page.

#include <filesystem>
#include <string>
#include <system_error>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"
#include "pad/PadFileWrites.h"
#include "pad/PadNames.h"
#include "pad/PadXml.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace pad {

namespace {

using xml::Attr;
using xml::ForEachElement;

// The declaration is appended first because it has to precede the root in the output. The returned
// node is only a handle into ADoc and is valid no longer than the document.
pugi::xml_node NewDocument(pugi::xml_document& ADoc, const char* ARoot) {
    pugi::xml_node decl = ADoc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    return ADoc.append_child(ARoot);
}

// pugixml hands over its output in chunks and may call write many times for one document, so the
// bytes are appended, not assigned.
struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, std::size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// The file is replaced whole: a save that fails on the way leaves the one
// saved before.
bool SaveDocument(const pugi::xml_document& ADoc, const std::string& AFolder, const char* AFile) {
    std::error_code ec;
    fs::create_directories(AFolder, ec);
    // The document is turned into bytes in memory first, so the disk file is not touched until the
    // complete text exists.
    StringWriter out;
    ADoc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteFileReplacing(fs::path(AFolder) / AFile, out.bytes);
}

// Both overloads append without looking for an attribute of that name. Setting the same name twice
// on one node would write it twice, so each name is set once per node.
void SetAttr(pugi::xml_node ANode, const char* AName, const std::string& AValue) {
    ANode.append_attribute(AName) = AValue.c_str();
}

void SetAttr(pugi::xml_node ANode, const char* AName, std::int32_t AValue) {
    ANode.append_attribute(AName) = std::to_string(AValue).c_str();
}

}  // namespace

// --- ViewsConfig.xml ------------------------------------------------------------

std::int32_t TFreePadViews::LoadViewsDir(const std::string& ADir, std::string& AErrStr) {
    // Reads the list of views and then each view's own folder. AErrStr is only cleared: what went
    // wrong goes to the log, and the caller gets a result code.
    AErrStr.clear();
    // Emptied before the first possible return, so a folder that is new or has a bad config file
    // does not leave the views of the former folder behind.
    m_lstViews.clear();
    std::error_code ec;
    // Set before the existence test, so that SaveViewsConfig already has its target when the
    // folder has just been created. flrDirCreated tells the caller that the folder was not there
    // and no views were read.
    FDir = ADir;
    if (!fs::exists(ADir, ec)) {
        fs::create_directories(ADir, ec);
        return flrDirCreated;
    }
    FConfigFileName = (fs::path(ADir) / kViewsConfigFile).string();
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, FConfigFileName))
        return flrViewsConfigBad;
    std::int32_t result = flrOK;
    try {
        ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
            if (std::string_view(n.name()) != "View")
                return;
            const std::string name = Attr(n, "name");
            // Tested before the name is joined to FDir. Joining an absolute path would discard
            // FDir altogether and lead to another place on the disk.
            if (!IsValidPadName(name)) {
                PadLog("view skipped, its name is no folder name: \"" + name + "\"");
                return;
            }
            ZrPtr<TFreePadView> view = zrMake<TFreePadView>();
            view->SetName(name);
            // Needed before LoadViewDir, which passes the manager on to every page it creates.
            view->SetMgr(FMgr);
            std::string err;
            result = view->LoadViewDir((fs::path(FDir) / name).string(), err);
            // Only views that loaded well are listed. A view whose folder does not exist also
            // reports flrOK, so it stays in the list, without pages.
            if (result == flrOK)
                m_lstViews.emplace_back(view.get());
        });
    } catch (const std::exception& e) {
        PadLog("reading " + FConfigFileName + ": " + e.what());
        return flrViewsConfigBad;
    }
    FIsSaved = true;
    return result;
}

// Writes the names and their order, nothing else; the contents of a view are saved by its own
// SaveViewConfig. Unlike the view and page saves, this one does not ask first whether anything has
// changed.
bool TFreePadViews::SaveViewsConfig() {
    try {
        pugi::xml_document doc;
        pugi::xml_node root = NewDocument(doc, "FreePadViews");
        for (const auto& v : m_lstViews)
            SetAttr(root.append_child("View"), "name", v->GetName());
        // With an empty FDir the joined path would be the bare file name, and the file would land
        // in the current working directory.
        if (FDir.empty() || !SaveDocument(doc, FDir, kViewsConfigFile))
            return false;
        FConfigFileName = (fs::path(FDir) / kViewsConfigFile).string();
        // Lowered only once the file is written, so a failed save leaves the set marked as
        // changed.
        FSelfIsDirty = false;
        return true;
    } catch (const std::exception& e) {
        PadLog(std::string("writing ViewsConfig.xml: ") + e.what());
        return false;
    }
}

// --- ViewConfig.xml -------------------------------------------------------------

std::int32_t TFreePadView::LoadViewDir(const std::string& ADir, std::string& AErrStr) {
    // Replaces the view's contents with those of ADir. A missing folder counts as an empty view
    // and gives flrOK; only a config file that cannot be loaded gives flrViewConfigBad.
    AErrStr.clear();
    Clear();
    std::error_code ec;
    if (!fs::exists(ADir, ec))
        return flrOK;
    // Has to come before the pages are read, since each page folder is built from FDir.
    SetDir(ADir);
    FConfigFileName = (fs::path(ADir) / kViewConfigFile).string();
    pugi::xml_document doc;
    if (!core::loadXmlFile(doc, FConfigFileName)) {
        // The view is dropped by its caller; its folder is not its own to
        // remove when it goes (it may be the user's only copy).
        FDir.clear();
        return flrViewConfigBad;
    }
    try {
        ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
            const std::string_view tag = n.name();
            if (tag == "ViewInfo") {
                // A valid name in the view's own file replaces the one taken from ViewsConfig.xml.
                // An invalid one is logged and the present name stays.
                const std::string name = Attr(n, "name");
                if (IsValidPadName(name))
                    FName = name;
                else
                    PadLog("view name in " + FConfigFileName + " ignored: \"" + name + "\"");
                FDesc = Attr(n, "desc");
                FLastPage = Attr(n, "lastpage");
            } else if (tag == "Pages") {
                ForEachElement(n, [&](pugi::xml_node p) {
                    if (std::string_view(p.name()) != "PageInfo")
                        return;
                    const std::string name = Attr(p, "name");
                    if (!IsValidPadName(name)) {
                        PadLog("page skipped, its name is no folder name: \"" + name + "\"");
                        return;
                    }
                    ZrPtr<TFreePadPage> page = zrMake<TFreePadPage>();
                    page->SetMgr(FMgr);
                    // Name, description and shortcut from the view's list serve as starting
                    // values. LoadPageDir then overwrites them from the PageInfo of
                    // PageConfig.xml, if it gets that far.
                    page->SetName(name);
                    page->SetDesc(Attr(p, "desc"));
                    page->SetShortKey(Attr(p, "shortkey"));
                    std::string err;
                    // The folder is found by the name in the view's list, not by the one inside
                    // PageConfig.xml. The result is not consulted: a page whose folder is missing
                    // or whose file is bad still joins the list, and so is written again by
                    // SaveViewConfig.
                    page->LoadPageDir((fs::path(FDir) / name).string(), err);
                    page->SetParentView(this);
                    m_lstPages.emplace_back(page.get());
                });
            }
        });
    } catch (const std::exception& e) {
        // Unlike in LoadViewsDir, an exception here does not fail the load: the pages read up to
        // that point stay and the result is flrOK.
        PadLog("reading " + FConfigFileName + ": " + e.what());
    }
    FIsSaved = true;
    return flrOK;
}

bool TFreePadView::SaveViewConfig() {
    // An unchanged view returns true without writing, so true means that nothing is left to save,
    // not that a file was written.
    if (!GetIsDirty())
        return true;
    try {
        pugi::xml_document doc;
        pugi::xml_node root = NewDocument(doc, "FreePadView");
        pugi::xml_node info = root.append_child("ViewInfo");
        SetAttr(info, "name", GetName());
        SetAttr(info, "desc", FDesc);
        SetAttr(info, "lastpage", FLastPage);
        pugi::xml_node pages = root.append_child("Pages");
        // The list order is the page order on the next load. Only what is needed to find and label
        // a page goes here; its components and groups are in its own PageConfig.xml.
        for (const auto& p : m_lstPages) {
            pugi::xml_node pi = pages.append_child("PageInfo");
            SetAttr(pi, "name", p->GetName());
            SetAttr(pi, "desc", p->GetDesc());
            SetAttr(pi, "shortkey", p->GetShortKey());
        }
        if (FDir.empty() || !SaveDocument(doc, FDir, kViewConfigFile))
            return false;
        FConfigFileName = (fs::path(FDir) / kViewConfigFile).string();
        FSelfIsDirty = false;
        return true;
    } catch (const std::exception& e) {
        PadLog(std::string("writing ViewConfig.xml: ") + e.what());
        return false;
    }
}

// --- PageConfig.xml -------------------------------------------------------------

std::int32_t TFreePadPage::LoadPageDir(const std::string& ADir, std::string& AErrStr) {
    // Reads the layout, screens and groups of one page. A missing folder gives flrPageDirMissing,
    // while an unreadable file or a screen listed twice gives flrPageConfigBad; in the latter case
    // the parts read before the error stay in memory.
    AErrStr.clear();
    // One scratch value serves all components of the page, so it must be cleared for each CodeData
    // element.
    CodeData work{};
    work.Clear();
    // Only the list in memory: the component folders in ADir are what is
    // about to be read.
    m_lstComponents.clear();
    std::error_code ec;
    // A plain file under that name counts as missing too.
    if (!fs::is_directory(ADir, ec))
        return flrPageDirMissing;
    FConfigFileName = (fs::path(ADir) / kPageConfigFile).string();
    pugi::xml_document doc;
    try {
        // Thrown inside the try block so that an unreadable file takes the same way out as an
        // error raised while walking the elements: logged once, then flrPageConfigBad.
        if (!core::loadXmlFile(doc, FConfigFileName))
            throw EReadError("cannot read " + FConfigFileName);
        // The early returns for PageInfo and ComponentsLayout leave only this call of the lambda
        // and go on with the next element. They also keep these two from reaching the clearing of
        // the groups at the end.
        ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
            const std::string_view tag = n.name();
            if (tag == "PageInfo") {
                const std::string name = Attr(n, "name");
                if (IsValidPadName(name))
                    FName = name;
                else
                    PadLog("page name in " + FConfigFileName + " ignored: \"" + name + "\"");
                FDesc = Attr(n, "desc");
                FShortKey = Attr(n, "shortkey");
                SetDefComponentName(Attr(n, "defcomponentname"));
                SetDefComponentID(Attr(n, "defcomponentid"));
                return;
            }
            if (tag == "ComponentsLayout") {
                ForEachElement(n, [&](pugi::xml_node c) {
                    if (std::string_view(c.name()) != "Component")
                        return;
                    const std::string full = Attr(c, "name");
                    const std::size_t us = full.find('_');
                    // Both halves must be present. "Quote_12" has its underscore at 5 and length
                    // 8, so 6 < 8 passes; "Quote_" has length 6 and is refused, as is "Quote"
                    // without an underscore. The npos test comes first because npos + 1 wraps
                    // round to 0.
                    if (us == std::string::npos || us + 1 >= full.size()) {
                        if (FMgr)
                            FMgr->ShowMessage("组件名: " + full + " 存在错误!", "", TPadMsgIcon::None);
                        return;
                    }
                    std::string name, id;
                    // The second stage: a malformed entry above is shown to the user, whereas one
                    // whose parts are unfit as a folder name is only logged. Either way just this
                    // component is dropped and the rest of the layout is read.
                    if (!SplitComponentNameID(full, name, id)) {
                        PadLog("component skipped, its name is no folder name: \"" + full + "\"");
                        return;
                    }
                    ZrPtr<quotedata::TComponentsLayoutInfo> info = zrMake<quotedata::TComponentsLayoutInfo>();
                    info->SetComponentName(name);
                    info->SetGUID(id);
                    info->SetScreenID(core::GetXmlAttrInt(c, "screenid", 0));
                    info->SetFlags(core::GetXmlAttrInt(c, "flags", 0));
                    info->SetShowCmd(core::GetXmlAttrInt(c, "showcmd", 0));
                    info->SetRelateX(core::GetXmlAttrInt(c, "relatex", 0));
                    info->SetRelateY(core::GetXmlAttrInt(c, "relatey", 0));
                    info->SetWidth(core::GetXmlAttrInt(c, "width", 0));
                    info->SetHeight(core::GetXmlAttrInt(c, "height", 0));
                    info->SetShortKey(Attr(c, "shortkey"));
                    ForEachElement(c, [&](pugi::xml_node d) {
                        const std::string_view dtag = d.name();
                        if (dtag == "CodeData") {
                            // Without this, a component that has only a ZelmCode would inherit the
                            // SectorName of the component before it.
                            work.Clear();
                            work.t = core::GetXmlAttrInt(d, "t", 1);
                            ForEachElement(d, [&](pugi::xml_node e) {
                                const std::string text = e.child_value();
                                if (std::string_view(e.name()) == "ZelmCode")
                                    work.SetZelmCode(text);
                                else if (std::string_view(e.name()) == "SectorName")
                                    work.SetSectorName(text);
                            });
                            // Handed over after the child elements have been read, so that both
                            // texts are in. A component without a CodeData element never gets here
                            // and keeps the code its new record started with.
                            info->SetCode(work);
                        } else if (dtag == "PageData") {
                            info->SetPage({Attr(d, "pagegroup"), Attr(d, "pageid")});
                        }
                    });
                    AddComponentLayoutInfo(info.get());
                });
                return;
            }
            if (tag == "DispInfo") {
                m_lstPageResolutions.clear();
                // Each child element is taken as a screen, whatever its tag.
                ForEachElement(n, [&](pugi::xml_node d) {
                    TResolution r;
                    r.nScreenID = core::GetXMLDOMAttrInt(d, "screenid", 0);
                    r.nWidth = core::GetXMLDOMAttrInt(d, "resox", 0);
                    r.nHeight = core::GetXMLDOMAttrInt(d, "resoy", 0);
                    // emplace reports false when the screen number is already there, and the whole
                    // load then fails. Two entries that both lack screenid clash as well, since
                    // each falls back to 0.
                    if (!m_lstPageResolutions.emplace(r.nScreenID, r).second)
                        throw EReadError("screen " + std::to_string(r.nScreenID) + " listed twice");
                });
            }
            // Every other element empties the groups first, so the groups
            // come from the GroupInfo element alone.
            m_Groups->Clear();
            if (tag == "GroupInfo")
                ForEachElement(n, [&](pugi::xml_node g) {
                    if (std::string_view(g.name()) != "Group")
                        return;
                    ZrPtr<TFreePadGroup> group = zrMake<TFreePadGroup>();
                    group->SetID(core::GetXMLDOMAttrInt(g, "id", 0));
                    // The reverse of the joining in SavePageConfig: "Quote_1,News_2" adds two
                    // members to the group.
                    for (const std::string& piece : SplitPadList(Attr(g, "components"), ','))
                        group->AddComponentName(piece);
                    // The group has just been filled from the file, which is not a change to be
                    // saved; the same goes for the whole set of groups after the walk.
                    group->SetSelfIsDirty(false);
                    m_Groups->AddGroup(group.get());
                });
        });
    } catch (const std::exception& e) {
        PadLog("reading " + FConfigFileName + ": " + e.what());
        return flrPageConfigBad;
    }
    m_Groups->SetSelfIsDirty(false);
    FIsSaved = true;
    return flrOK;
}

bool TFreePadPage::SavePageConfig() {
    // Asked before the manager is tested, so an unchanged page reports true even without one. A
    // changed page needs the manager for the monitors and the window placements.
    if (!GetIsDirty())
        return true;
    if (!FMgr)
        return false;
    const std::string dir = GetDir();
    if (dir.empty())
        return false;
    try {
        pugi::xml_document doc;
        pugi::xml_node root = NewDocument(doc, "FreePadPage");
        pugi::xml_node info = root.append_child("PageInfo");
        SetAttr(info, "name", GetName());
        SetAttr(info, "desc", FDesc);
        SetAttr(info, "shortkey", FShortKey);
        SetAttr(info, "defcomponentname", FDefComponentName);
        SetAttr(info, "defcomponentid", FDefComponentID);

        pugi::xml_node disp = root.append_child("DispInfo");
        // The monitors present now are written, not the resolutions loaded from the file. The
        // index serves as screen number, so no number occurs twice and the file passes the
        // duplicate test in LoadPageDir.
        const TMultipleMonitorInfo& monitors = FMgr->MonitorInfo();
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            pugi::xml_node d = disp.append_child("Disp");
            SetAttr(d, "screenid", static_cast<std::int32_t>(i));
            SetAttr(d, "resox", monitors[i].rcMonitor.width());
            SetAttr(d, "resoy", monitors[i].rcMonitor.height());
        }

        pugi::xml_node layout = root.append_child("ComponentsLayout");
        for (const auto& c : m_lstComponents) {
            // Windows are asked for their placement before the attributes below are read, so that
            // whatever the call stores in the record reaches the file. A component without a
            // window is written with the values its record already holds.
            if (QWidget* w = c->GetComposite()) {
                bool placed = false;
                // The inner try confines a failure to one window. A throw and a false result both
                // end in the message, and the component is still written, so one bad window does
                // not cost the user the rest of the page.
                try {
                    placed = FMgr->SaveWindowPlacement(w, *c);
                } catch (const std::exception& e) {
                    AppLog::Caught("FreePad: a window's placement", e);
                }
                if (!placed)
                    FMgr->ShowMessage("保存ZelmPad组件位置时发生错误", "错误", TPadMsgIcon::Error);
            }
            pugi::xml_node e = layout.append_child("Component");
            // Name and id are joined with the underscore at which LoadPageDir takes them apart
            // again.
            SetAttr(e, "name", c->GetComponentName() + "_" + c->GetGUID());
            SetAttr(e, "screenid", c->GetScreenID());
            SetAttr(e, "flags", c->GetFlags());
            SetAttr(e, "showcmd", c->GetShowCmd());
            SetAttr(e, "relatex", c->GetRelateX());
            SetAttr(e, "relatey", c->GetRelateY());
            SetAttr(e, "width", c->GetWidth());
            SetAttr(e, "height", c->GetHeight());
            SetAttr(e, "shortkey", c->GetShortKey());
            const CodeData code = c->GetCode();
            pugi::xml_node cd = e.append_child("CodeData");
            SetAttr(cd, "t", code.t);
            // The two codes are stored as element text, since the reader takes them with
            // child_value(); the page group and id below are attributes.
            cd.append_child("ZelmCode").text().set(code.GetZelmCode().c_str());
            cd.append_child("SectorName").text().set(code.GetSectorName().c_str());
            const PageData page = c->GetPage();
            pugi::xml_node pd = e.append_child("PageData");
            SetAttr(pd, "pagegroup", page.strPageGroup);
            SetAttr(pd, "pageid", page.strPageID);
        }

        // GroupInfo must come after DispInfo in the file. LoadPageDir empties the groups when it
        // meets DispInfo, so with the order reversed the groups would be read and then lost.
        pugi::xml_node groups = root.append_child("GroupInfo");
        for (std::int32_t i = 0; i < m_Groups->GetGroupCount(); ++i) {
            ZrPtr<IFreePadGroup> g = m_Groups->GetGroupByIndex(i);
            std::string members;
            for (std::int32_t k = 0; k < g->GetComponentNamesCount(); ++k) {
                const TComponentNameID id = g->GetComponentNameByIndex(k);
                // The comma goes in front of every member but the first: two members give
                // "Quote_1,News_2", and a group without members gives an empty text.
                if (!members.empty())
                    members += ",";
                members += id.Name + "_" + id.GUID;
            }
            pugi::xml_node ge = groups.append_child("Group");
            SetAttr(ge, "components", members);
            SetAttr(ge, "id", g->GetID());
            g->SetSelfIsDirty(false);
        }

        if (!SaveDocument(doc, dir, kPageConfigFile))
            return false;
        FConfigFileName = (fs::path(dir) / kPageConfigFile).string();
        m_Groups->SetSelfIsDirty(false);
        FSelfIsDirty = false;
        return true;
    } catch (const std::exception& e) {
        PadLog(std::string("writing PageConfig.xml: ") + e.what());
        return false;
    }
}

}  // namespace pad
