/*
 * Turns configured codes and tags into the two lists a chooser edits, and the edited lists back
 * into codes and tags. The single-bar model needs both its setters called before Show fills Lists;
 * ShowIndexList then reads the edited result from Lists, while FShowIndexList keeps the codes
 * handed in. The tabbed model stores tags for each tab but holds the lists of one tab at a time,
 * so SelectTab and Ok write them back before SelectedTagsList is read. The runner kept at the end
 * connects that model to a dialog.
 */
#include "widgets/dialogs/IndexBarConfig.h"

#include "core/contracts/ISession.h"
#include "platform/text/Text.h"

namespace widgets {

// ---- one index bar ----

void TIndexConfigModel::SetAllIndexList(const std::vector<std::string>& ACodes,
                                        const std::function<ZrPtr<IZrSecurity>(const std::string&)>& ALookup) {
    FAllIndexList.clear();
    for (const std::string& code : ACodes) {
        // An empty look-up yields no candidates. The name and code stored come from the security
        // found, not from the code passed in.
        ZrPtr<IZrSecurity> sec = ALookup ? ALookup(code) : nullptr;
        if (sec)
            FAllIndexList.push_back({sec->GetStockName(), sec->GetZelmCode()});
    }
}

void TIndexConfigModel::Show() {
    Lists.Available.clear();
    Lists.Chosen.clear();
    // One slot for each chosen code, pointing into FAllIndexList, which stays unchanged here. With
    // candidates A, B, C and chosen codes C, X, A, the slots become C, null, A: Chosen gets C then
    // A, and B goes to Available.
    std::vector<const TIndexConfigInfo*> slots(FShowIndexList.size(), nullptr);
    for (const TIndexConfigInfo& c : FAllIndexList) {
        std::size_t at = FShowIndexList.size();
        for (std::size_t i = 0; i < FShowIndexList.size(); ++i)
            if (platform::text::asciiEqualNoCase(FShowIndexList[i], c.IndexCode)) {
                at = i;
                break;
            }
        if (at == FShowIndexList.size())
            Lists.Available.push_back({c, false});
        else
            slots[at] = &c;
    }
    for (const TIndexConfigInfo* c : slots)
        if (c)
            Lists.Chosen.push_back({*c, false});
}

std::vector<std::string> TIndexConfigModel::ShowIndexList() const {
    std::vector<std::string> out;
    for (const auto& e : Lists.Chosen)
        out.push_back(e.Item.IndexCode);
    return out;
}

std::string TIndexConfigModel::SelectedTitle() const {
    return "已选指数  总数[" + std::to_string(Lists.Chosen.size()) + "]";
}

// ---- the tabbed chooser ----

std::string IndexTabCaption(std::size_t AIndex1) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六"};
    // The index counts from 1, so 0 falls back to "N" just as 7 does.
    const std::string numeral = AIndex1 >= 1 && AIndex1 <= 6 ? kNumerals[AIndex1 - 1] : "N";
    return "第" + numeral + "栏指数";
}

void THqIndexConfigModel::Remember(const TZrCommonConfigItems& AItems) {
    for (const TZrCommonConfigItem& item : AItems)
        m_diItemsList.emplace(item.Tag, item);
}

void THqIndexConfigModel::SetUnSelectedItemsList(const std::vector<TZrCommonConfigItems>& ALists) {
    FUnSelectedTagsList.clear();
    for (const auto& list : ALists) {
        Remember(list);
        std::vector<std::uint32_t> tags;
        for (const auto& item : list)
            tags.push_back(item.Tag);
        FUnSelectedTagsList.push_back(std::move(tags));
    }
}

void THqIndexConfigModel::SetSelectedItemsList(const std::vector<TZrCommonConfigItems>& ALists) {
    FSelectedTagsList.clear();
    for (const auto& list : ALists) {
        Remember(list);
        std::vector<std::uint32_t> tags;
        for (const auto& item : list)
            tags.push_back(item.Tag);
        FSelectedTagsList.push_back(std::move(tags));
    }
}

std::string THqIndexConfigModel::CaptionOf(std::uint32_t ATag) const {
    const auto it = m_diItemsList.find(ATag);
    return it == m_diItemsList.end() ? std::string() : it->second.Caption;
}

TTwoListChooser<std::uint32_t>::List THqIndexConfigModel::Shown(const std::vector<std::uint32_t>& ATags) const {
    TTwoListChooser<std::uint32_t>::List l;
    for (std::uint32_t t : ATags)
        if (m_diItemsList.count(t))
            l.push_back({t, false});
    return l;
}

std::vector<std::string> THqIndexConfigModel::Show() {
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < FSelectedTagsList.size(); ++i)
        captions.push_back(IndexTabCaption(i + 1));
    // Cleared first so that SelectTab does not write the lists of an earlier showing over the tags
    // just set.
    FShowing = false;
    if (!FSelectedTagsList.empty())
        SelectTab(0);
    return captions;
}

void THqIndexConfigModel::SelectTab(std::size_t ATab) {
    if (ATab >= FSelectedTagsList.size())
        return;
    // The write-back must precede the change of FTab, which still names the tab being left. If 7
    // was added to chosen 5 on tab 0, SelectTab(1) first stores 5, 7 for tab 0.
    if (FShowing) {
        if (FTab < FUnSelectedTagsList.size())
            FUnSelectedTagsList[FTab] = TTwoListChooser<std::uint32_t>::Items(Lists.Available);
        FSelectedTagsList[FTab] = TTwoListChooser<std::uint32_t>::Items(Lists.Chosen);
    }
    FTab = ATab;
    Lists.Available =
        ATab < FUnSelectedTagsList.size() ? Shown(FUnSelectedTagsList[ATab]) : TTwoListChooser<std::uint32_t>::List{};
    Lists.Chosen = Shown(FSelectedTagsList[ATab]);
    FShowing = true;
}

// Just the shown tab needs storing here, because SelectTab stored the others when they were left.
void THqIndexConfigModel::Ok() {
    if (FShowing && FTab < FSelectedTagsList.size())
        FSelectedTagsList[FTab] = TTwoListChooser<std::uint32_t>::Items(Lists.Chosen);
}

namespace {
THqIndexConfigRunner& Runner() {
    // Built on first use, so a runner can be set even during static initialisation.
    static THqIndexConfigRunner runner;
    return runner;
}
}  // namespace

void SetHqIndexConfigRunner(THqIndexConfigRunner ARunner) { Runner() = std::move(ARunner); }
const THqIndexConfigRunner& HqIndexConfigRunner() { return Runner(); }

}  // namespace widgets
