#pragma once

// What the index bar dialogs decide, apart from their windows: the two-list
// chooser's editing rules, the candidates and chosen codes of one index bar,
// the per-tab tag lists of the tabbed chooser, and the container that edits
// all of its scroll containers at once. The models are plain values (not
// synchronised, one thread at a time); the container is a widget, main thread
// only, which the graphics object base checks (platform::ThreadAffinity).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "widgets/frame/HQBaseWidget.h"

class IZrSecurity;

namespace widgets {

// One entry of a chooser list: its object and whether it is selected.
template <class T>
struct TChooserEntry {
    T Item;
    bool Selected = false;
};

// Available list A and chosen list C; entries keep their objects when they move.
template <class T>
class TTwoListChooser {
public:
    using List = std::vector<TChooserEntry<T>>;
    List Available;
    List Chosen;

    void Add() { Move(Available, Chosen); }
    void Remove() { Move(Chosen, Available); }
    void AddAll() { MoveAll(Available, Chosen); }
    void RemoveAll() { MoveAll(Chosen, Available); }

    // With nothing selected only the last entry becomes selected; otherwise
    // each selected entry moves up one place, from the top, stopping at a
    // selected entry that is already first.
    void Up() {
        if (Chosen.empty())
            return;
        if (!AnySelected()) {
            Chosen.back().Selected = true;
            return;
        }
        for (std::size_t i = 0; i < Chosen.size(); ++i) {
            if (!Chosen[i].Selected)
                continue;
            if (i == 0)
                break;
            std::swap(Chosen[i], Chosen[i - 1]);
        }
    }
    void Down() {
        if (Chosen.empty())
            return;
        if (!AnySelected()) {
            Chosen.front().Selected = true;
            return;
        }
        for (std::size_t i = Chosen.size(); i-- > 0;) {
            if (!Chosen[i].Selected)
                continue;
            if (i + 1 == Chosen.size())
                break;
            std::swap(Chosen[i], Chosen[i + 1]);
        }
    }

    static List Of(const std::vector<T>& AItems) {
        List l;
        for (const T& t : AItems)
            l.push_back({t, false});
        return l;
    }
    static std::vector<T> Items(const List& AList) {
        std::vector<T> out;
        for (const auto& e : AList)
            out.push_back(e.Item);
        return out;
    }

private:
    bool AnySelected() const {
        for (const auto& e : Chosen)
            if (e.Selected)
                return true;
        return false;
    }
    static void Move(List& AFrom, List& ATo) {
        List kept;
        for (auto& e : AFrom)
            if (e.Selected)
                ATo.push_back({e.Item, false});
            else
                kept.push_back(e);
        AFrom = std::move(kept);
    }
    static void MoveAll(List& AFrom, List& ATo) {
        for (auto& e : AFrom)
            ATo.push_back({e.Item, false});
        AFrom.clear();
    }
};

// One candidate of an index bar.
struct TIndexConfigInfo {
    std::string IndexName;
    std::string IndexCode;
    // "name(code)", as the lists show it.
    std::string Display() const { return IndexName + "(" + IndexCode + ")"; }
};

// The single index bar's chooser.
class TIndexConfigModel {
public:
    // The candidates: codes the look-up knows (it gives the security's name), in order.
    void SetAllIndexList(const std::vector<std::string>& ACodes,
                         const std::function<ZrPtr<IZrSecurity>(const std::string&)>& ALookup);
    void SetShowIndexList(std::vector<std::string> ACodes) { FShowIndexList = std::move(ACodes); }
    // On show: chosen candidates in the order of the chosen codes (compared
    // ignoring case), the others available; chosen codes without a
    // candidate are dropped.
    void Show();
    // The chosen codes in display order.
    std::vector<std::string> ShowIndexList() const;
    // "已选指数  总数[n]".
    std::string SelectedTitle() const;

    TTwoListChooser<TIndexConfigInfo> Lists;
    const std::vector<TIndexConfigInfo>& Candidates() const { return FAllIndexList; }

private:
    std::vector<TIndexConfigInfo> FAllIndexList;
    std::vector<std::string> FShowIndexList;
};

// One choosable item of the general chooser.
struct TZrCommonConfigItem {
    std::string Caption;
    std::string Memo;
    std::uint32_t Tag = 0;
};
using TZrCommonConfigItems = std::vector<TZrCommonConfigItem>;

// "第一栏指数" ... "第六栏指数", then "第N栏指数".
std::string IndexTabCaption(std::size_t AIndex1);

// The tabbed chooser: per tab the tags of the available and chosen items.
class THqIndexConfigModel {
public:
    // The first item handed in for a tag names it (hand the available lists first).
    void SetUnSelectedItemsList(const std::vector<TZrCommonConfigItems>& ALists);
    void SetSelectedItemsList(const std::vector<TZrCommonConfigItems>& ALists);
    // On show: one caption per tab; tab 0 shown.
    std::vector<std::string> Show();
    // Writes the shown lists back and shows the lists of another tab.
    void SelectTab(std::size_t ATab);
    // OK: the chosen list is written back.
    void Ok();

    TTwoListChooser<std::uint32_t> Lists;  // the tab shown, by tag
    std::string CaptionOf(std::uint32_t ATag) const;
    const std::vector<std::vector<std::uint32_t>>& SelectedTagsList() const { return FSelectedTagsList; }

private:
    void Remember(const TZrCommonConfigItems& AItems);
    TTwoListChooser<std::uint32_t>::List Shown(const std::vector<std::uint32_t>& ATags) const;

    std::map<std::uint32_t, TZrCommonConfigItem> m_diItemsList;
    std::vector<std::vector<std::uint32_t>> FUnSelectedTagsList;
    std::vector<std::vector<std::uint32_t>> FSelectedTagsList;
    std::size_t FTab = 0;
    bool FShowing = false;
};

inline constexpr int kWidgetTypeScrollContainer = 10124;

// A scroll container (quote widgets) as the index container edits it.
class IScrollItemsContainer {
public:
    virtual TZrCommonConfigItems GetUnSelectedItems() = 0;
    virtual TZrCommonConfigItems GetSelectedItems() = 0;
    virtual void SetScrollItems(const std::vector<std::uint32_t>& ATags) = 0;

protected:
    ~IScrollItemsContainer() = default;
};

// Runs the tabbed dialog modally over the model; true on OK. The program's
// Qt side sets it; unset, the dialog is not shown.
using THqIndexConfigRunner = std::function<bool(THqIndexConfigModel&)>;
void SetHqIndexConfigRunner(THqIndexConfigRunner ARunner);
const THqIndexConfigRunner& HqIndexConfigRunner();

// The container that edits its visible scroll containers together; a
// template over its base, which the quote widgets instantiate over their
// auto-fix container.
template <class TBase>
class TGPHQIndexContainer : public TBase {
public:
    // The value written is not kept; writing opens the dialog.
    void SetShowUserConfig(const std::string&) { EditScrollContainers(); }

    std::vector<IScrollItemsContainer*> ScrollContainers() const {
        std::vector<IScrollItemsContainer*> out;
        for (TGraphicsObject* child : this->Children()) {
            auto* w = dynamic_cast<THQBaseWidget*>(child);
            auto* s = dynamic_cast<IScrollItemsContainer*>(child);
            if (w && s && w->Visible() && w->GetWidgetType() == kWidgetTypeScrollContainer)
                out.push_back(s);
        }
        return out;
    }

    void EditScrollContainers() {
        this->Thread().check();
        const std::vector<IScrollItemsContainer*> scrolls = ScrollContainers();
        std::vector<TZrCommonConfigItems> available, chosen;
        for (IScrollItemsContainer* s : scrolls) {
            available.push_back(s->GetUnSelectedItems());
            chosen.push_back(s->GetSelectedItems());
        }
        THqIndexConfigModel model;
        model.SetUnSelectedItemsList(available);
        model.SetSelectedItemsList(chosen);
        const THqIndexConfigRunner& run = HqIndexConfigRunner();
        if (!run || !run(model))
            return;
        const auto& tags = model.SelectedTagsList();
        for (std::size_t i = 0; i < tags.size() && i < scrolls.size(); ++i)
            scrolls[i]->SetScrollItems(tags[i]);
    }
};

}  // namespace widgets
