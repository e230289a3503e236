/*
 * Shows either the installation's or the user's groups of texts and quote fields for the current
 * security. OnInitialize loads groups and styles, OnChangeCode takes the name and collects the
 * data requests, OnDataUpdate turns fields into display texts, and Layout measures these and sets
 * the rectangles that PaintBkgnd draws. The text must be filled in before the layout, since widths
 * come from it. Font scaling goes through ModifyFont, which rewrites the heights in the shared
 * style map and lays out again. The user's groups are written back on destruction.
 */
#include "quotes/content/FlowAlignWidget.h"

#include "core/format/ZrFormat.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotes/content/NameStripWidget.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::content {

namespace text = platform::text;

// The canvas is built on the bitmap member, so m_measureBitmap must stay declared before
// m_measure. Constructor and destructor live here because the header only declares ImageCanvas,
// and unique_ptr needs the full type.
TGPFlowAlign::TGPFlowAlign() : m_measure(std::make_unique<gfx::ImageCanvas>(m_measureBitmap)) {}

// The folder and file name are those set at this moment. A failed write is traced by
// SaveFlowGroups and not reported further.
TGPFlowAlign::~TGPFlowAlign() {
    if (!m_user.empty() && !m_userDir.empty())
        SaveFlowGroups(m_userDir / FAlignItemFile, m_user);
}

// Takes effect only when called before OnInitialize reads the files; a path left empty there gets
// the default folder.
void TGPFlowAlign::SetFolders(const std::filesystem::path& system, const std::filesystem::path& user) {
    Thread().check();
    m_systemDir = system;
    m_userDir = user;
}

std::string TGPFlowAlign::CurPortion() const { return core::format::FloatToStr(m_CurPortion); }

// A text that is no number counts as 1.0. The value is only stored: fonts change with the next
// ModifyFont, which OnChangeCode runs for the first security.
void TGPFlowAlign::SetCurPortion(const std::string& v) {
    Thread().check();
    m_CurPortion = platform::text::parseDecimal(v).value_or(1.0);
}

// Gives null when the host has no ValuesOf callback or the lowest bit of the code's t is clear, so
// callers test the result before use.
std::unique_ptr<IContentValues> TGPFlowAlign::Values() const {
    const TContentHost& host = ContentHost();
    if (!host.ValuesOf || !(Code().t & 1))
        return nullptr;
    return host.ValuesOf(Code().GetZelmCode());
}

void TGPFlowAlign::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (m_systemDir.empty())
        m_systemDir = platform::paths::etcDir() / "HQ";
    if (m_userDir.empty())
        m_userDir = platform::paths::userEtcDir() / "HQ";
    m_default = LoadFlowGroups(m_systemDir / FAlignItemFile);
    m_user = LoadFlowGroups(m_userDir / FAlignItemFile);
    // A style of the installation wins over the user's of the same name.
    LoadFlowStyles(m_systemDir / FAlignStyleFile, m_styles);
    LoadFlowStyles(m_userDir / FAlignStyleFile, m_styles);
}

void TGPFlowAlign::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    SetDisPlayItem("SYSDEFCONFIG");
}

void TGPFlowAlign::SetDisPlayItem(const std::string& v) {
    Thread().check();
    FDisPlayItem = v;
    // Another text is remembered in FDisPlayItem but leaves the current choice of groups as it is.
    const std::string upper = text::asciiUpper(v);
    if (upper == "SYSDEFCONFIG")
        m_showUser = false;
    else if (upper == "USERCONFIG")
        m_showUser = true;
    Layout();
}

gfx::Font TGPFlowAlign::ItemFont(const TFlowItem& item) const {
    gfx::Font f;
    const auto it = m_styles.find(item.Style);
    if (it == m_styles.end())
        return f;  // no style of its own: the surface's font
    const TFlowItemStyle& s = it->second;
    f.face = s.FontFamily;
    f.height = s.FontHeight;
    f.width = s.FontWidth;
    f.weight = 400;
    // Codes 0 and 2 change nothing, so "FS_BOLD,FS_NORMAL" stays bold. Of several character sets
    // the last one wins.
    for (int code : ParseFontParams(s.FontParams)) {
        if (code == 1)
            f.weight = 700;
        else if (code == 3)
            f.italic = true;
        else if (code == 4)
            f.underline = true;
        else if (code == 5)
            f.charset = gfx::GB2312_CHARSET;
        else if (code == 6)
            f.charset = gfx::ANSI_CHARSET;
        else if (code == 7)
            f.charset = gfx::DEFAULT_CHARSET;
        else if (code == 8)
            f.charset = gfx::CHINESEBIG5_CHARSET;
    }
    return f;
}

void TGPFlowAlign::Layout() {
    const gfx::Rect r = GetControlRect();
    // The rectangle is moved to the origin, so item positions are relative to the control;
    // PaintBkgnd adds the corner back.
    LayoutItems(
        ShownGroups(), r.offset(-r.left, -r.top),
        [this](const TFlowItem& item) {
            const gfx::Font previous = m_measure->setFont(ItemFont(item));
            // The trailing blank keeps neighbouring items of a group apart, as LayoutItems puts no
            // space between them.
            const gfx::Size size = m_measure->textExtent(item.DisValue + " ");
            m_measure->setFont(previous);
            return size;
        },
        m_RowSpace, m_layout);
    // The texts are drawn as part of the background, so the background has to count as unpainted
    // before the repaint is requested.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

// Tests whether the security's name, at the scaled height, is narrower than the control, and
// records the result in m_CurPortion. Without a name or a "StockNameStyle" it returns false and
// leaves the proportion alone.
bool TGPFlowAlign::FitsAtPortion(double x) {
    const auto it = m_styles.find("StockNameStyle");
    if (m_name.empty() || it == m_styles.end())
        return false;
    gfx::Font f = ItemFont({IT_VARIABLE, "StockNameStyle", "StockName", m_name, {}});
    f.height = widgets::RoundEven(it->second.FontBaseHeight * x);
    const gfx::Font previous = m_measure->setFont(f);
    const int width = m_measure->textExtent(m_name).cx;
    m_measure->setFont(previous);
    if (width < GetControlRect().width()) {
        m_CurPortion = x;
        m_MaxPortion = std::max(m_MaxPortion, x);
        return true;
    }
    // The step below is taken without measuring it. ModifyFont subtracts the same step, so the
    // stored proportion and the applied one agree: if 1.4 is too wide, both become 1.2.
    m_CurPortion = x - m_PortionStep;
    return false;
}

void TGPFlowAlign::ModifyFont(double proportion) {
    if (!FitsAtPortion(proportion))
        proportion -= m_PortionStep;
    for (auto& [name, style] : m_styles)
        style.FontHeight = widgets::RoundEven(style.FontBaseHeight * proportion);
    // LayoutItems only ever raises the item height, so without this reset smaller fonts would keep
    // the tall lines of the larger ones.
    m_layout.itemHeight = 0;
    Layout();
}

// Scaling needs the CtrlKeyState callback; while it is unset the wheel changes no font. The base
// class gets the event in either case.
bool TGPFlowAlign::OnMouseWheel(bool bUp) {
    if (CtrlKeyState && CtrlKeyState())
        ModifyFont(WheelPortion(m_CurPortion, m_PortionStep, bUp));
    THQBaseWidget::OnMouseWheel(bUp);
    return false;
}

void TGPFlowAlign::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    const std::unique_ptr<IContentValues> sec = Values();
    if (!sec)
        return;
    // Must be set before ModifyFont runs below, because FitsAtPortion measures this name.
    m_name = sec->StockName();
    // The figures shown are asked for with the chart's, whose data object
    // this widget shares (a turnover the chart does not need read 0 before).
    m_DataList.clear();
    // Name and code come from calls of their own, so only the other fields of the shown groups
    // need a data request.
    for (const TFlowGroup& g : Shown())
        for (const TFlowItem& item : g.AGroup)
            if (item.ItemType == IT_VARIABLE && !text::asciiEqualNoCase(item.ItemValue, "StockName") &&
                !text::asciiEqualNoCase(item.ItemValue, "StockCode"))
                AddRequestIDs(m_DataList, *sec, item.ItemValue);
    ReInitDataListIndex();
    if (!BeRelated())
        SetRequestMaster(true);
    // Fonts are fitted once, for the first security; later ones keep the proportion in use.
    const bool first = !m_hadSecurity;
    m_hadSecurity = true;
    if (first)
        ModifyFont(m_CurPortion);
    OnDataUpdate(false);
}

void TGPFlowAlign::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    const std::unique_ptr<IContentValues> sec = Values();
    if (!sec)
        return;
    for (TFlowGroup& g : ShownGroups())
        for (TFlowItem& item : g.AGroup) {
            if (item.ItemType == IT_CONST) {
                item.DisValue = item.ItemValue;
            } else if (item.ItemType == IT_VARIABLE) {
                if (text::asciiEqualNoCase(item.ItemValue, "StockName")) {
                    item.DisValue = sec->StockName();
                } else if (text::asciiEqualNoCase(item.ItemValue, "StockCode")) {
                    item.DisValue = sec->StockCode();
                } else {
                    // Without an item the value counts as 0 and still passes through the column's
                    // format; a column without a format shows the plain number.
                    const double v = sec->HasItem() ? sec->Number(item.ItemValue) : 0.0;
                    item.DisValue = sec->ColumnFormat(item.ItemValue, v).value_or(core::format::FloatToStr(v));
                }
            }
            if (text::asciiEqualNoCase(item.ItemValue, "TradeDate"))
                item.DisValue = TradeDateText(item.DisValue);
        }
    // New texts have new widths, so each update that has values lays the line out again.
    Layout();
}

void TGPFlowAlign::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    m_MaxPortion = 0;
    Layout();
}

bool TGPFlowAlign::AddIndex(const std::string& disName, const std::string& name) {
    Thread().check();
    if (!AddFlowIndex(m_user, disName, name))
        return false;
    // The new items have no display text yet; the update fills it in and then lays out.
    OnDataUpdate(false);
    return true;
}

bool TGPFlowAlign::RemoveIndex(const std::string& name) {
    Thread().check();
    if (!RemoveFlowIndex(m_user, name))
        return false;
    Layout();
    return true;
}

void TGPFlowAlign::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    // May be null; the texts are then drawn in the default colour instead of the column's.
    const std::unique_ptr<IContentValues> sec = Values();
    dc.setBkMode(gfx::BkMode::Transparent);
    for (const TFlowGroup& g : Shown())
        for (const TFlowItem& item : g.AGroup) {
            if (item.DisValue.empty())
                continue;
            const bool name = text::asciiEqualNoCase(item.ItemValue, "StockName");
            gfx::Color color = cm ? cm->GetColor(name ? "MA2" : "TEXT") : 0xFFFFFF;
            if (!name && item.ItemType == IT_VARIABLE && sec) {
                const double v = sec->HasItem() ? sec->Number(item.ItemValue) : 0.0;
                color = sec->ColumnColor(item.ItemValue, v).value_or(color);
            }
            const auto it = m_styles.find(item.Style);
            // Both branches yield the font that was set before, so the setFont at the end of the
            // loop restores it whether or not a style was found.
            const gfx::Font previous = it == m_styles.end() ? dc.font() : dc.setFont(ItemFont(item));
            dc.setTextColor(color);
            gfx::Rect box = item.Rect.offset(rcRect.left, rcRect.top);
            dc.drawText(item.DisValue, box, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
            dc.setFont(previous);
        }
}

}  // namespace quotes::content
