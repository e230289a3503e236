/*
 * Builds a fixed set of cells on the first show, each holding a city box and a clock, and
 * afterwards only shows, hides and resizes them. A city picked in a box goes through ChooseCity by
 * the cell's position in m_liContainerList, which also serves the lookups of ClockAt and BoxAt.
 * Counts, widths and digit sizes are worked out by m_zoom; the methods here pass its results on to
 * the cells and lay them out again. Before the first show the list is empty, so the setters only
 * store values.
 */
#include "quotes/content/ClockContainer.h"

#include "quotes/content/ClockWidgets.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/VirtualControl.h"
#include "widgets/report/UGPComboBox.h"

namespace quotes::content {

namespace {

// Empty parts are kept: "a,,b" gives "a", "" and "b", and a trailing comma adds an empty last
// part. Only an empty string gives no parts at all.
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty())
        return out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        out.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            return out;
        from = comma + 1;
    }
}

// Looks at direct children only and returns the first of the wanted type, or null, so the order in
// which a cell's box and clock were added does not matter.
template <class T>
T* FirstChild(const widgets::TContainerObject& c) {
    for (widgets::TGraphicsObject* child : c.Children())
        if (auto* t = dynamic_cast<T*>(child))
            return t;
    return nullptr;
}

}  // namespace

TGPGlobalClock* TGPGlobalClockContainer::ClockAt(std::size_t i) const {
    return i < m_liContainerList.size() ? FirstChild<TGPGlobalClock>(*m_liContainerList[i]) : nullptr;
}

widgets::TGPComBoBox* TGPGlobalClockContainer::BoxAt(std::size_t i) const {
    return i < m_liContainerList.size() ? FirstChild<widgets::TGPComBoBox>(*m_liContainerList[i]) : nullptr;
}

// Keeps the clock and its box on the same city, both for a user's choice and for the start city.
// An index past the list does nothing.
void TGPGlobalClockContainer::ChooseCity(std::size_t i, const std::string& city) {
    if (TGPGlobalClock* clock = ClockAt(i))
        clock->SetShowCityName(city);
    if (widgets::TGPComBoBox* box = BoxAt(i))
        box->SetOutText(city);
}

void TGPGlobalClockContainer::OnFirstShow() {
    Thread().check();
    TContainerObject::OnFirstShow();
    if (!m_liContainerList.empty())
        return;  // the clocks are built once
    // The city list and the orientation are read only during this build; setting them later leaves
    // the existing cells as they are.
    const std::vector<std::string> cities = SplitComma(FCitys);
    for (int i = 0; i < m_zoom.maxCount; ++i) {
        auto* box = new widgets::TContainerObject;
        box->SetID(widgets::NewGraphicsObjectID());
        box->SetCaption("世界时钟容器" + std::to_string(i));
        box->SetAutoDestroy(true);
        // Cells beyond the current count are built too, but hidden, so a later change of the count
        // needs no new objects.
        box->SetVisible(i < m_zoom.curCount);
        box->SetAlign(widgets::TAlign::alClient);
        if (FIsHorizontal)
            box->SetWidth(50);
        else
            box->SetHeight(50);
        // A cell the container does not accept still belongs to this code and is deleted here; it
        // gets no place in the list.
        if (!AddChild(box, true)) {
            delete box;
            continue;
        }
        box->OnInitialize();

        auto* combo = new widgets::TGPComBoBox;
        combo->SetID(widgets::NewGraphicsObjectID());
        combo->SetCaption("世界时钟选择框" + std::to_string(i));
        combo->SetVisible(true);
        combo->SetAlign(widgets::TAlign::alBottom);
        // A starting height only; OnSizeChange replaces it with one derived from the container's
        // height.
        combo->SetHeight(20);
        box->AddChild(combo, true);
        combo->OnInitialize();

        auto* clock = new TGPGlobalClock;
        clock->SetID(widgets::NewGraphicsObjectID());
        clock->SetCaption("世界时钟" + std::to_string(i));
        clock->SetVisible(true);
        // The clock is not initialized yet, so this only stores the clamped height; OnInitialize
        // then makes the font from it.
        clock->SetFontHeight(widgets::RoundEven(m_zoom.rate * 24));
        clock->SetAlign(widgets::TAlign::alClient);
        box->AddChild(clock, true);
        clock->OnInitialize();

        // The position in the list, not i, identifies the cell. If cell 1 was refused, the cell
        // built for i = 2 gets index 1, and the handler must use that to find it.
        const std::size_t index = m_liContainerList.size();
        m_liContainerList.push_back(box);
        for (const std::string& city : cities)
            combo->AppendItem(city, 0, city);
        combo->Box()->OnSelItem = [this, index](const widgets::TComboMenuItem& item) {
            ChooseCity(index, item.Caption);
        };
        // An empty start city leaves the clock on the city it was constructed with.
        const std::string start = ClockStartCity(FCitys, FShowCitys, i);
        if (!start.empty())
            ChooseCity(index, start);
    }
    RelayOut(true);
}

void TGPGlobalClockContainer::OnInitializeShow() {
    TContainerObject::OnInitializeShow();
    m_zoom.initWidth = 0;
}

void TGPGlobalClockContainer::OnSizeChange() {
    TContainerObject::OnSizeChange();
    const gfx::Rect r = GetControlRect();
    // The zoom has to see the new width before FontHeight is asked for in the loop. Hidden cells
    // are resized as well, so they fit when they are shown later.
    m_zoom.OnSize(r.width());
    const int boxHeight = ClockBoxHeight(r.height());
    for (std::size_t i = 0; i < m_liContainerList.size(); ++i) {
        if (widgets::TGPComBoBox* box = BoxAt(i))
            box->SetHeight(boxHeight);
        if (TGPGlobalClock* clock = ClockAt(i))
            clock->SetFontHeight(m_zoom.FontHeight(r.width()));
    }
    if (!m_liContainerList.empty())
        RelayOut(true);
}

void TGPGlobalClockContainer::SetCurClockCount(int v) {
    Thread().check();
    // When the zoom does not take the count, visibility and layout stay untouched.
    if (!m_zoom.SetCurClockCount(v))
        return;
    for (std::size_t i = 0; i < m_liContainerList.size(); ++i)
        m_liContainerList[i]->SetVisible(static_cast<int>(i) < m_zoom.curCount);
    if (!m_liContainerList.empty())
        RelayOut(true);
}

// Reads the boxes, hidden ones included, and not FShowCitys, which only supplies start cities.
// Before the first show the result is empty.
std::string TGPGlobalClockContainer::ShowCitys() const {
    Thread().check();
    std::string out;
    for (std::size_t i = 0; i < m_liContainerList.size(); ++i)
        if (widgets::TGPComBoBox* box = BoxAt(i))
            out += (i ? "," : "") + box->OutText();
    return out;
}

// The range is left to SetCurClockCount. The result is false even when the count changed.
bool TGPGlobalClockContainer::OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) {
    TContainerObject::OnKeyDown(CharCode, KeyData);
    if (CharCode == 38)
        SetCurClockCount(m_zoom.curCount - 1);
    else if (CharCode == 40)
        SetCurClockCount(m_zoom.curCount + 1);
    return false;
}

bool TGPGlobalClockContainer::OnMouseWheel(bool bUp) {
    // Without a CtrlKeyState callback the wheel is left unhandled.
    if (!CtrlKeyState || !CtrlKeyState())
        return false;
    m_zoom.OnWheel(bUp, GetControlRect().width());
    // The container's size has not changed, but this is the path that gives the clocks their new
    // font height and lays them out.
    OnSizeChange();
    return true;
}

}  // namespace quotes::content
