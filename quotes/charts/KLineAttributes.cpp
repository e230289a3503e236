// The price pane's layout attributes of the user's side: actions written by
// name (add or remove a pane, open a form) and the flags the menus show.

#include "core/rtti/PublishedClass.h"
#include "quotes/charts/IndexPixelData.h"
#include "quotes/charts/KLineDataSource.h"
#include "quotes/charts/KLineInfoLine.h"
#include "quotes/charts/UGPKLine.h"
#include "quotes/charts/UGPKLineContainer.h"
#include "quotes/charts/UGPKLineIndex.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <algorithm>
#include <cmath>

namespace quotes::charts {

namespace {

// The most indicator panes a chart shows.
constexpr int kMaxIndexPanes = 5;

}  // namespace

// Does nothing once five panes are counted or while m_bLockIndex is set. The new count is stored
// before the container lays out, and the refresh comes after the layout.
void TGPKLine::IncIndexGlyph() {
    if (m_bLockIndex || FIndexGlyphCount >= kMaxIndexPanes)
        return;
    SetIndexGlyphCount(FIndexGlyphCount + 1);
    if (m_pContainer)
        m_pContainer->RelayOut(true);
    // Without valid data there is nothing to rebuild, so the container's K-line panes are only
    // invalidated to show the new layout.
    if (DataValid())
        Refresh(false);
    else if (m_pContainer)
        m_pContainer->InvalidateAllKLines();
}

// The mirror of IncIndexGlyph, stopping at zero. It does not look at m_bLockIndex, so a locked
// chart can still lose panes here.
void TGPKLine::DecIndexGlyph() {
    if (FIndexGlyphCount <= 0)
        return;
    SetIndexGlyphCount(FIndexGlyphCount - 1);
    if (m_pContainer) {
        // The container's focus goes back to its default before the layout runs with the smaller
        // count.
        m_pContainer->SetDefKLineIndexFocus();
        m_pContainer->RelayOut(true);
    }
    if (DataValid())
        Refresh(false);
    else if (m_pContainer)
        m_pContainer->InvalidateAllKLines();
}

// The first pane of a volume kind decides, even if a later one differs; without a container or
// such a pane the answer is false.
bool TGPKLine::ShowVolumePane() const {
    if (!m_pContainer)
        return false;
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
        if (IsVolumeKind(p->IndexType()))
            return p->GetVisible();
    return false;
}

// Changes only the first volume pane, the same one ShowVolumePane reads, so the attribute reads
// back what was written. With no volume pane the layout and repaint still run but no visibility
// changes.
void TGPKLine::SetShowVolumePane(bool v) {
    if (!m_pContainer)
        return;
    for (TGPKLineIndex* p : m_pContainer->IndexPaneList())
        if (IsVolumeKind(p->IndexType())) {
            p->SetVisible(v);
            break;
        }
    m_pContainer->RelayOut(true);
    m_pContainer->InvalidateAllKLines();
}

// Does nothing when there is no container or its focused pane is not a TGPKLineIndex.
void TGPKLine::IndexConfigDlg() {
    // The indicator settings form edits the focused pane's indicator (the
    // pane takes its previews) and writes the frame's indicator settings.
    if (auto* pane = m_pContainer ? dynamic_cast<TGPKLineIndex*>(m_pContainer->FocusedIndexPane()) : nullptr)
        IndexConfigDlgFor(*pane);
}

// Needs both the frame's editable indicator settings and the dialogs; if either is absent no form
// opens.
void TGPKLine::IndexConfigDlgFor(TGPKLineIndex& APane) {
    auto* frame = dynamic_cast<widgets::TGraphicsFrameEx*>(ParentFrame());
    indicators::TIndexCfgMgr* cfg = frame ? frame->IndexCfgMgrEdit() : nullptr;
    IKLineDialogs* dialogs = Dialogs();
    if (!cfg || !dialogs)
        return;
    dialogs->ShowIndicaSettings(*cfg, APane, APane.IndexType());
    // The frame cannot be null here, because cfg is non-null only when the frame was found.
    frame->SetMyFocus();
}

// Only corrects the count, never below zero; unlike DecIndexGlyph it starts no layout or refresh.
void TGPKLine::IndexPaneClosed() {
    if (FIndexGlyphCount > 0)
        --FIndexGlyphCount;
}

// The form edits a copy of the list, so a false result leaves the attached codes and the following
// kinds as they were.
void TGPKLine::AttachAny() {
    IKLineDialogs* d = Dialogs();
    if (!d)
        return;
    std::vector<std::string> codes = SplitAttachCodes(AttachCodes());
    if (!d->EditStockList(codes))
        return;
    SetAttachCodes(JoinAttachCodes(codes));
    // Without this step, a kind whose code the user deleted would keep its flag, and the next code
    // change would append the new security's code of that kind.
    m_attach.KeepKindsListed(codes, m_src ? m_src->SecurityID() : std::string());
    Refresh(false);
}

// Emptying the list is not enough: with the kinds still following, the next code change would
// attach codes again. When an attach add-in holds the list, the empty value also makes
// SetAttachCodes put back the user's own suspension and adjustment choices.
void TGPKLine::RemoveAttach() {
    SetAttachCodes({});
    m_attach.ClearAutomatic();
    Refresh(false);
}

// FireRequest comes last so that it runs after the local data and the pane's data are dropped and
// the history is marked as being at its first request. Without a data source nothing is touched.
void TGPKLine::RefreshHis() {
    if (!m_src)
        return;
    m_src->ClearLocalData();
    ResetData();
    m_history.SetFirstRequest(true);
    FireRequest();
}

// The attribute's value is translated by MapMAType first; the pane is refreshed only when
// ApplyGroupType reports true.
void TGPKLine::ApplyMAType(int v) {
    if (m_maSet.ApplyGroupType(MACfg(), MapMAType(v)))
        Refresh(false);
}

// Publishes the pane's attributes by name, each with a reader and, where writing makes sense, a
// writer. The action attributes, such as IncIndexGlyph, AttachAny or RefreshHis, read as false and
// ignore the value written, so writing false runs the action as well. HasHStock, HasCommodity and
// HasIndex are the reverse: their writers do nothing, and each read looks the codes up again for
// the current security.
void RegisterKLineLayoutAttributes(core::rtti::TPublishedRegistry& reg) {
    using core::rtti::TClassBuilder;
    using K = TGPKLine;
    // An add-in the pane does not host reads as disabled.
    const auto addinEnabled = [](const K& k, const char* name) {
        const TKLineAddin* a = k.GetAddinByName(name);
        return a && a->Enabled();
    };
    // Writing the state an add-in already has, or naming one that is not hosted, causes no
    // refresh.
    const auto setAddin = [](K& k, const char* name, bool v) {
        if (TKLineAddin* a = k.GetAddinByName(name); a && a->Enabled() != v) {
            a->SetEnable(v);
            k.Refresh(false);
        }
    };
    const auto relatedKind = [](const K& k, int kind) { return !k.RelatedCodes(kind).empty(); };
    TClassBuilder<K>(reg.Register("TGPKLine", "TGPKLineBase"))
        .Boolean("IsCustomizeMA", &K::IsCustomizeMA, [](K& k, bool v) { k.SetIsCustomizeMA(v); })
        .String(
            "AttachKLine", [](const K& k) { return k.AttachCodes(); },
            [](K& k, const std::string& v) {
                // SetAttachCodes does not refresh on every path; without an attach add-in it
                // merely stores the text, so the refresh that follows is needed.
                k.SetAttachCodes(v);
                k.Refresh(false);
            })
        .Integer(
            "CoordType", [](const K& k) { return k.KLineCoord(); },
            [](K& k, std::int64_t v) {
                k.SetKLineCoord(static_cast<int>(v));
                k.Refresh(false);
            })
        .String("DownloadStartDate", [](const K& k) { return k.DownloadStartDate(); })
        .String("DownloadEndDate", [](const K& k) { return k.DownloadEndDate(); })
        .Boolean(
            "ShowChip", [](const K& k) { return k.UI().ShowChip; },
            [](K& k, bool v) {
                // DrawChipAndBand tests this flag at each paint.
                k.UI().ShowChip = v;
                k.Refresh(false);
            })
        .Boolean(
            "HasHStock", [relatedKind](const K& k) { return relatedKind(k, 1); }, [](K&, bool) {})
        .Boolean(
            "HasCommodity", [relatedKind](const K& k) { return relatedKind(k, 2); }, [](K&, bool) {})
        .Integer(
            "Authority", [](const K& k) { return k.Authority(); },
            [](K& k, std::int64_t v) {
                // The value is stored as the user's choice and also passed to the ex-rights
                // add-in. Attaching codes sets only the add-in to 1, so the attribute can read 1
                // while the stored choice is 0; that choice returns once the list is empty.
                k.SetAuthority(static_cast<int>(v));
                k.Refresh(false);
            })
        .Boolean(
            "AuthorityHint", [](const K&) { return false; },
            [](K& k, bool) { k.DoRightMenuCommand(kTagAnyAdjust, {}); })
        .Boolean(
            "IndexConfigDlg", [](const K&) { return false; }, [](K& k, bool) { k.IndexConfigDlg(); })
        .Boolean(
            "MaConfigDlg", [](const K&) { return false; }, [](K& k, bool) { k.MaConfigDlg(); })
        .String("CycleName", [](const K& k) { return CycleName(const_cast<K&>(k).CycleType()); })
        .Boolean(
            "AreaStat", [](const K&) { return false; }, [](K& k, bool) { k.AreaStatDlg(); })
        .Boolean("ShowVolume", &K::ShowVolumePane, [](K& k, bool v) { k.SetShowVolumePane(v); })
        .Boolean(
            "IncIndexGlyph", [](const K&) { return false; }, [](K& k, bool) { k.IncIndexGlyph(); })
        .Boolean(
            "DecIndexGlyph", [](const K&) { return false; }, [](K& k, bool) { k.DecIndexGlyph(); })
        .Integer(
            "MAType", [](const K& k) { return k.UI().MAType; },
            [](K& k, std::int64_t v) {
                // The read gives back the last value written.
                k.UI().MAType = static_cast<int>(v);
                // Takes the unmapped value, since ApplyMAType does the mapping itself; the value
                // stored for reading is therefore not the mapped one.
                k.ApplyMAType(static_cast<int>(v));
            })
        .Boolean(
            "AttachAny", [](const K&) { return false; }, [](K& k, bool) { k.AttachAny(); })
        .Boolean(
            "AttachIndex", [](const K& k) { return k.Attachments().AttachIndex(); },
            [](K& k, bool v) { k.SetAttachIndex(v); })
        .Boolean(
            "AttachHStock", [](const K& k) { return k.Attachments().AttachHStock(); },
            [](K& k, bool v) { k.AttachRelated(1, v); })
        .Boolean(
            "AttachCommodity", [](const K& k) { return k.Attachments().AttachCommodity(); },
            [](K& k, bool v) { k.AttachRelated(2, v); })
        .Boolean(
            "RemoveAttach", [](const K&) { return false; }, [](K& k, bool) { k.RemoveAttach(); })
        .Boolean(
            "HasIndex", [](const K& k) { return !k.IndexCode().empty(); }, [](K&, bool) {})
        .Boolean(
            "ShowYBHLD", [addinEnabled](const K& k) { return addinEnabled(k, "KLineOrvaneLightAddin"); },
            [setAddin](K& k, bool v) { setAddin(k, "KLineOrvaneLightAddin", v); })
        .Boolean(
            "ShowTargetPrice", [addinEnabled](const K& k) { return addinEnabled(k, "TKLineOrvaneTargetPriceAddin"); },
            [setAddin](K& k, bool v) { setAddin(k, "TKLineOrvaneTargetPriceAddin", v); })
        .Boolean(
            "ShowTargetPriceAccess", [](const K&) { return false; },
            [](K& k, bool) { k.DoRightMenuCommand(kTagTargetPriceAccess, {}); })
        .Boolean(
            "ShowInfoMine", [addinEnabled](const K& k) { return addinEnabled(k, "TKLineInfoMineAddin"); },
            [setAddin](K& k, bool v) { setAddin(k, "TKLineInfoMineAddin", v); })
        .Boolean(
            "RefreshHis", [](const K&) { return false; }, [](K& k, bool) { k.RefreshHis(); })
        .Integer(
            "UserLineMode", [](const K& k) { return k.UI().UserLineMode; },
            [](K& k, std::int64_t v) { k.UI().UserLineMode = static_cast<int>(v); })
        .Integer(
            "UserLineMMMode", [](const K& k) { return k.UI().UserLineMMMode; },
            [](K& k, std::int64_t v) { k.UI().UserLineMMMode = static_cast<int>(v); })
        .Boolean(
            "UserDraw", [](const K& k) { return k.UI().UserDraw; }, [](K& k, bool v) { k.SetUserDraw(v); })
        .Boolean(
            "IsFutures", [](const K& k) { return k.UI().IsFutures; }, [](K& k, bool v) { k.UI().IsFutures = v; })
        .Boolean(
            "IsDoF5Action", [](const K& k) { return k.UI().IsDoF5Action; },
            [](K& k, bool v) { k.UI().IsDoF5Action = v; })
        .String(
            "NoUse", [](const K& k) { return k.UI().NoUse; }, [](K& k, const std::string& v) { k.UI().NoUse = v; })
        .String("DownloadEndIndex", [](const K& k) { return k.DownloadEndIndex(); })
        .String("DownloadCount", [](const K& k) { return k.DownloadCount(); })
        .Integer("RequestType", [](const K& k) { return k.RequestType(); });
}

}  // namespace quotes::charts
