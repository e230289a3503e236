/*
 * Edits moving-average and indicator settings apart from the stored ones and, while Preview is on,
 * sends edits to the chart as they happen. The moving-average model copies the groups and volume
 * averages from its manager in Show; Save writes the copies back and Cancel reads them again. The
 * indicator model instead logs edits in FChangedParamList: Save replays the log onto the manager's
 * entries, and Cancel sends the chart the values those entries still hold. With Preview off,
 * edited values first reach the chart in Save. The last function is separate and lays out
 * explanation text.
 */
#include "widgets/dialogs/SettingsModels.h"

#include <algorithm>

#include "platform/text/Text.h"

namespace widgets {

namespace text = platform::text;

namespace {

// Indicator ids: edits of a volume average go to the first two, and the third has a lower minimum
// in ClampParam.
constexpr std::int32_t kVolumeIndex = 1;
constexpr std::int32_t kAmountIndex = 34;
constexpr std::int32_t kBollIndex = 4;

// Rejects the -1 that FMaIndex and FIndex hold before a selection, so callers can pass them on
// untested.
bool InRange(std::int32_t i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

}  // namespace

// ---- moving averages ----

void TMASettingsModel::Show() {
    for (std::int32_t i = 0; i < 5; ++i)
        FMgr.GetVolItem(i, FChangedVMA[static_cast<std::size_t>(i)]);
    // Resets the groups to blank entries before reading them, so edits from an earlier showing do
    // not survive.
    FChangedItems.assign(static_cast<std::size_t>(FMgr.ParamTotal()), {});
    for (std::int32_t i = 0; i < FMgr.ParamTotal(); ++i)
        FMgr.GetParam(i, FChangedItems[static_cast<std::size_t>(i)]);
    FMaIndex = FMgr.UserPeramValue();
    // For a volume pane the user's group is still recorded in FMaIndex, which Default and Save
    // use, but it is not previewed.
    if (!FIsVol && InRange(FMaIndex, FChangedItems.size()))
        SelectGroup(FMaIndex);
}

void TMASettingsModel::PreviewGroup(std::int32_t ARow) {
    if (InRange(ARow, FChangedItems.size()))
        FPreview.AfterParamEdited(FChangedItems[static_cast<std::size_t>(ARow)]);
}

void TMASettingsModel::PushVolume(std::int32_t AIndex) {
    const indicators::TMAParamItem& v = FChangedVMA[static_cast<std::size_t>(AIndex)];
    FPreview.AfterLineEdited(kVolumeIndex, AIndex + 1, 1, v.Value, v.Visible);
    FPreview.AfterLineEdited(kAmountIndex, AIndex + 1, 1, v.Value, v.Visible);
}

void TMASettingsModel::SelectGroup(std::int32_t ARow) {
    if (!InRange(ARow, FChangedItems.size()))
        return;
    // The focus moves even with Preview off, because Default and Save act on FMaIndex.
    FMaIndex = ARow;
    if (Preview)
        PreviewGroup(ARow);
}

void TMASettingsModel::EditGroup(std::int32_t ARow, std::int32_t AColumn, const std::string& AText) {
    if (!InRange(ARow, FChangedItems.size()))
        return;
    indicators::TMACfgParam& g = FChangedItems[static_cast<std::size_t>(ARow)];
    if (AColumn == 1) {
        g.MAType = indicators::TMACfgMgr::GetMAType(AText);
    } else if (AColumn == 2) {
        g.Period = indicators::TMACfgMgr::GetKLinePeriod(AText);
    } else if (AColumn >= 3 && AColumn <= 10) {
        // Not a number stores 0; a negative number is ignored.
        const std::int32_t v = text::parseInt32(text::trim(AText)).value_or(0);
        if (v < 0)
            return;
        // Column 3 maps to Data[0] and column 10 to Data[7]. Typing 20 in column 5 stores 20,
        // visible, in Data[2]; typing 0 there stores 0, hidden.
        g.Data[static_cast<std::size_t>(AColumn - 3)] = {v, v > 0};
    } else {
        return;
    }
    if (Preview)
        PreviewGroup(ARow);
}

void TMASettingsModel::EditVolume(std::int32_t AColumn, std::int32_t AValue) {
    // Bad columns and negative values leave the working copy and the chart alone. Column 2 with
    // value 0 stores 0, hidden, in FChangedVMA[1].
    if (AColumn < 1 || AColumn > 5 || AValue < 0)
        return;
    FChangedVMA[static_cast<std::size_t>(AColumn - 1)] = {AValue, AValue > 0};
    if (Preview)
        PushVolume(AColumn - 1);
}

// Resets the five volume averages and the focused group; other groups keep their edits. The
// manager's settings change only when Save runs.
void TMASettingsModel::Default() {
    for (std::int32_t i = 0; i < 5; ++i) {
        FMgr.GetDefaultVolItem(i, FChangedVMA[static_cast<std::size_t>(i)]);
        if (Preview)
            PushVolume(i);
    }
    // A group of the user's own has no installation default: it keeps its
    // working values.
    indicators::TMACfgParam def;
    if (InRange(FMaIndex, FChangedItems.size()) && FMgr.GetDefaultParam(FMaIndex, def)) {
        FChangedItems[static_cast<std::size_t>(FMaIndex)] = def;
        if (Preview)
            PreviewGroup(FMaIndex);
    }
}

void TMASettingsModel::Save() {
    for (std::int32_t i = 0; i < 5; ++i) {
        FMgr.SetVolItem(i, FChangedVMA[static_cast<std::size_t>(i)]);
        // With Preview on, the chart has already received these values from the edits; with it
        // off, this is their first delivery.
        if (!Preview)
            PushVolume(i);
    }
    FMgr.SetUserPeramValue(FMaIndex);
    for (std::size_t i = 0; i < FChangedItems.size(); ++i)
        FMgr.SetParam(static_cast<std::int32_t>(i), FChangedItems[i]);
    if (!Preview)
        PreviewGroup(FMaIndex);
    // Comes after the setters so that the stored set includes the new values and the focused
    // group. SetMAGroup follows because it selects a saved group.
    FMgr.SaveParamSet();
    FPreview.SetMAGroup(FMaIndex);
}

void TMASettingsModel::Cancel() {
    for (std::int32_t i = 0; i < 5; ++i) {
        FMgr.GetVolItem(i, FChangedVMA[static_cast<std::size_t>(i)]);
        if (Preview)
            PushVolume(i);
    }
    for (std::size_t i = 0; i < FChangedItems.size(); ++i)
        FMgr.GetParam(static_cast<std::int32_t>(i), FChangedItems[i]);
    // Read back before previewing, so the chart returns to the user's stored group and not to the
    // one last focused.
    FMaIndex = FMgr.UserPeramValue();
    if (Preview && FMaIndex >= 0)
        PreviewGroup(FMaIndex);
}

// ---- indicator parameters ----

indicators::TIndexCfgParam* TIndicaSettingsModel::Entry(std::int32_t APosition) const {
    // The pointer leads to the manager's own entry, not to a copy: writing through it changes the
    // settings, which this model does only in Save.
    return APosition >= 0 && APosition < FMgr.Count() ? FMgr.GetItemByOrder(APosition) : nullptr;
}

// Returns positions in the manager's order, not grid rows. If position 1 of 0..3 is hidden, the
// result is 0, 2, 3, and grid row 1 means position 2. The first listed match for the pane is
// selected; without a match the earlier selection stays.
std::vector<std::int32_t> TIndicaSettingsModel::Show(std::int32_t APaneIndexType) {
    std::vector<std::int32_t> listed;
    std::int32_t focused = -1;
    for (std::int32_t k = 0; k < FMgr.Count(); ++k) {
        const indicators::TIndexCfgParam* e = Entry(k);
        if (!e || e->ShowInSetting == "no")
            continue;
        listed.push_back(k);
        if (focused < 0 && e->IndexId == APaneIndexType)
            focused = k;
    }
    if (focused >= 0)
        SelectIndicator(focused);
    return listed;
}

void TIndicaSettingsModel::BuildRows(const indicators::TIndexParamItems& AItems) {
    FRows.clear();
    for (std::size_t r = 0; r < AItems.size(); ++r) {
        TParamRow row{AItems[r].Title, AItems[r].Value};
        // Records are appended, so searching from the back finds the latest edit. With a stored
        // value of 20 and records 30 then 26, the row shows 26. If the latest record is not
        // positive, the item's own value is shown and older records are not consulted.
        for (auto it = FChangedParamList.rbegin(); it != FChangedParamList.rend(); ++it)
            if (it->IndicasIndex == FIndex && it->ParamIndex == static_cast<std::int32_t>(r)) {
                if (it->ParamValue > 0)
                    row.Value = it->ParamValue;
                break;
            }
        FRows.push_back(row);
    }
}

void TIndicaSettingsModel::SelectIndicator(std::int32_t APosition) {
    indicators::TIndexCfgParam* e = Entry(APosition);
    if (!e)
        return;
    FIndex = APosition;
    BuildRows(e->ItemList);
    if (Preview)
        FPreview.ChangeIndexType(e->IndexId);
}

std::int32_t TIndicaSettingsModel::ClampParam(std::int32_t AIndexId, std::int32_t AParamIndex, std::int32_t AValue) {
    // For kBollIndex, parameter index 1 turns a typed 0 into 1, while index 0 turns it into 3. A
    // typed 1200 becomes 999 in either case.
    const std::int32_t lo = AIndexId == kBollIndex && AParamIndex == 1 ? 1 : 3;
    return std::clamp(AValue, lo, 999);
}

// Returns the value actually stored, so the caller can show the clamped number. A return of 0
// means nothing was stored, since no clamped value is below 1.
std::int32_t TIndicaSettingsModel::EditParam(std::int32_t ARow, std::int32_t ATyped) {
    indicators::TIndexCfgParam* e = Entry(FIndex);
    if (!e || !InRange(ARow, FRows.size()))
        return 0;
    const std::int32_t v = ClampParam(e->IndexId, ARow, ATyped);
    FRows[static_cast<std::size_t>(ARow)].Value = v;
    // Appended even when the parameter already has a record; BuildRows and Save rely on this order
    // to let the latest edit win.
    FChangedParamList.push_back({FIndex, ARow, v});
    if (Preview)
        FPreview.AfterParamEdited(e->IndexId, ARow, v);
    return v;
}

void TIndicaSettingsModel::Default() {
    indicators::TIndexCfgParam* e = Entry(FIndex);
    // The default is found by indicator id, not by position. Without one, the rows and the log
    // stay as they are.
    const indicators::TIndexCfgParam* def = e ? FMgr.GetDefaultItem(e->IndexId) : nullptr;
    if (!def)
        return;
    const bool pending = std::any_of(FChangedParamList.begin(), FChangedParamList.end(),
                                     [&](const TChangedParamItem& c) { return c.IndicasIndex == FIndex; });
    for (std::size_t p = 0; p < def->ItemList.size(); ++p) {
        const std::int32_t value = def->ItemList[p].Value;
        const std::int32_t pi = static_cast<std::int32_t>(p);
        if (!pending) {
            // With no edits logged for this indicator, each default becomes a record, because Save
            // writes only what the log holds.
            FChangedParamList.push_back({FIndex, pi, value});
        } else {
            // The latest record of the parameter takes its default.
            auto it = std::find_if(
                FChangedParamList.rbegin(), FChangedParamList.rend(),
                [&](const TChangedParamItem& c) { return c.IndicasIndex == FIndex && c.ParamIndex == pi; });
            if (it == FChangedParamList.rend())
                continue;
            it->ParamValue = value;
        }
        if (Preview)
            FPreview.AfterParamEdited(e->IndexId, pi, value);
    }
    BuildRows(def->ItemList);
}

void TIndicaSettingsModel::Save() {
    // Replayed oldest first, so the last edit of a parameter is the one that remains in the entry.
    for (const TChangedParamItem& c : FChangedParamList) {
        indicators::TIndexCfgParam* e = Entry(c.IndicasIndex);
        // A default entry may list more parameters than the working one:
        // those records have no parameter to land on.
        if (!e || !InRange(c.ParamIndex, e->ItemList.size()))
            continue;
        e->ItemList[static_cast<std::size_t>(c.ParamIndex)].Value = c.ParamValue;
        if (!Preview)
            FPreview.AfterParamEdited(e->IndexId, c.ParamIndex, c.ParamValue);
    }
    // Stores the configuration once, after the whole log has been applied.
    FMgr.SaveCfg();
}

// The entries were not touched by the edits, so they still hold the values to restore. With
// Preview off the edits never reached the chart and there is nothing to undo. Two records of one
// parameter merely send the same stored value twice.
void TIndicaSettingsModel::Cancel() {
    if (!Preview)
        return;
    for (auto it = FChangedParamList.rbegin(); it != FChangedParamList.rend(); ++it) {
        const indicators::TIndexCfgParam* e = Entry(it->IndicasIndex);
        if (e && InRange(it->ParamIndex, e->ItemList.size()))
            FPreview.AfterParamEdited(e->IndexId, it->ParamIndex,
                                      e->ItemList[static_cast<std::size_t>(it->ParamIndex)].Value);
    }
}

// ---- explanation ----

TIndicaInfoText IndicaInfoMessage(const std::string& AIndicaName, const std::string& ASummary,
                                  const std::string& AFunction, const std::string& ARule) {
    TIndicaInfoText out;
    out.Caption = AIndicaName.empty() ? "指标说明" : "[" + AIndicaName + "]指标说明";
    // A text made up of spaces alone counts as missing, just like an empty one.
    const auto blank = [](const std::string& s) { return text::trim(s, " ").empty(); };
    if (blank(ASummary) && blank(AFunction) && blank(ARule)) {
        out.Lines = {"", "暂无指标说明"};
        return out;
    }
    const std::pair<const char*, const std::string*> parts[] = {
        {"【指标介绍】", &ASummary}, {"【计算方法】", &AFunction}, {"【应用规则】", &ARule}};
    for (const auto& [heading, body] : parts) {
        // A blank part loses its heading too. If only ASummary has text, say two lines, the result
        // is its heading, those two lines and an empty line.
        if (blank(*body))
            continue;
        out.Lines.emplace_back(heading);
        for (const std::string& l : text::splitLines(*body))
            out.Lines.push_back(l);
        // Separates the sections, and also leaves an empty line after the last one.
        out.Lines.emplace_back();
    }
    return out;
}

}  // namespace widgets
