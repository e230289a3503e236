/*
 * Keeps visited pages in a list with an index and steps through it by asking the host to load and
 * restore entries. After a successful step the page shown is the entry at index + 1, so a back
 * step takes the index itself and a forward step index + 2. Recording is off while a step loads,
 * so that the load does not add entries through SavePageUndoData.
 */
#include "widgets/pageframe/PageHistory.h"

#include "quotedata/UFreePadIntf.h"

namespace widgets {

namespace {

// Switches recording off while a history step loads pages, restoring the
// previous state on every way out.
class NoRecording {
public:
    explicit NoRecording(bool& AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = true; }
    ~NoRecording() { FFlag = FOld; }
    NoRecording(const NoRecording&) = delete;
    NoRecording& operator=(const NoRecording&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

}  // namespace

bool TPageHistory::SavePageUndoData(std::unique_ptr<TPageUndoData> AEntry) {
    FThread.check();
    if (!AEntry || DisableSavePageUndoData)
        return false;
    if (!FEntries.empty()) {
        const TPageUndoData& last = *FEntries.back();
        if (last.m_nPageID == AEntry->m_nPageID && quotedata::Equal(last.m_code, AEntry->m_code)) {
            FCurPageIndex = Last();
            return false;
        }
    }
    AddPageHisUndoData(std::move(AEntry));
    return true;
}

void TPageHistory::AddPageHisUndoData(std::unique_ptr<TPageUndoData> AEntry) {
    FThread.check();
    // Recording after a back step discards the forward entries: with A, B, C and index 0, adding D
    // leaves A, D.
    if (FCurPageIndex < Last())
        FEntries.erase(FEntries.begin() + (FCurPageIndex + 1), FEntries.end());
    FEntries.push_back(std::move(AEntry));
    FCurPageIndex = Last();
    // The 51st entry pushes out the oldest, and the index moves from 50 to 49 with its entry.
    if (FEntries.size() > kMaxEntries && FCurPageIndex > 0) {
        FEntries.erase(FEntries.begin());
        --FCurPageIndex;
    }
}

void TPageHistory::SaveAtEnd() {
    FThread.check();
    // With A, B and page C shown, C is added at 2 and the index returns to 1, so B comes next.
    if (FCurPageIndex == Last() && SavePageUndoData(FHost.SaveCurrentPage()))
        --FCurPageIndex;
}

bool TPageHistory::UndoPage() {
    FThread.check();
    if (FCurPageIndex < 0)
        return false;
    // This must precede NoRecording, which would make the save refuse.
    SaveAtEnd();
    NoRecording off(DisableSavePageUndoData);
    TPageUndoData& entry = *FEntries[static_cast<std::size_t>(FCurPageIndex)];
    if (!FHost.LoadPage(entry.m_strPageGroup, entry.m_nPageID)) {
        // The index moves on even when loading fails, so the next call tries an older entry.
        --FCurPageIndex;
        return false;
    }
    FHost.RestorePage(entry);
    FHost.FireRequests();
    --FCurPageIndex;
    return true;
}

bool TPageHistory::UndoPageByID() {
    FThread.check();
    if (FCurPageIndex < 0)
        return false;
    SaveAtEnd();
    NoRecording off(DisableSavePageUndoData);
    const std::optional<std::int32_t> current = FHost.CurrentPageID();
    std::int32_t pos = FCurPageIndex;
    // With IDs 3, 5, 5, page 5 shown and index 2, the search stops at 0. Without a current page
    // nothing is skipped.
    while (pos >= 0 && current && FEntries[static_cast<std::size_t>(pos)]->m_nPageID == *current)
        --pos;
    if (pos < 0)
        return false;
    TPageUndoData& entry = *FEntries[static_cast<std::size_t>(pos)];
    FCurPageIndex = pos - 1;
    if (!FHost.LoadPage(entry.m_strPageGroup, entry.m_nPageID))
        return false;
    FHost.RestorePage(entry);
    FHost.AfterBackStep();
    FHost.FireRequests();
    return true;
}

bool TPageHistory::RedoPage() {
    FThread.check();
    NoRecording off(DisableSavePageUndoData);
    // Entry index + 1 is already shown, so there must be one beyond it.
    if (FCurPageIndex + 1 >= Last())
        return false;
    ++FCurPageIndex;
    TPageUndoData& entry = *FEntries[static_cast<std::size_t>(FCurPageIndex + 1)];
    if (!FHost.LoadPage(entry.m_strPageGroup, entry.m_nPageID))
        return false;
    FHost.RestorePage(entry);
    FHost.FireRequests();
    return true;
}

void TPageHistory::CleanUndoHis() {
    FThread.check();
    FEntries.clear();
    FCurPageIndex = -1;
}

}  // namespace widgets
