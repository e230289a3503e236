#pragma once

// The page frame's back and forward history. Each entry records a page left
// (its page group, ID, code and the widgets' saved state); the frame fills
// entries and loads pages, the history decides which entry comes next.
// Main thread only, like the page frame that owns it; the graphics frame
// checks the dispatch that reaches it (platform::ThreadAffinity).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/ContainerObject.h"

namespace widgets {

// What the history needs of its frame.
class IPageHistoryHost {
public:
    // A new entry filled from the current page; null without one.
    virtual std::unique_ptr<TPageUndoData> SaveCurrentPage() = 0;
    // The ID of the current page; nullopt without one.
    virtual std::optional<std::int32_t> CurrentPageID() = 0;
    // Shows the page of that group and ID, loading the group when needed.
    virtual bool LoadPage(const std::string& APageGroup, std::int32_t APageID) = 0;
    // The page just shown takes the entry's saved state.
    virtual void RestorePage(TPageUndoData& AEntry) = 0;
    // After a back step: a minute or K-line page's code becomes the
    // application's current security.
    virtual void AfterBackStep() = 0;
    virtual void FireRequests() = 0;

protected:
    ~IPageHistoryHost() = default;
};

class TPageHistory {
public:
    static constexpr std::size_t kMaxEntries = 50;

    explicit TPageHistory(IPageHistoryHost& AHost) : FHost(AHost) {}

    // Records an entry (nullptr and a disabled history record nothing). An
    // entry equal to the last one (ID and code) is dropped, the index moving
    // to the last position. True when recorded.
    bool SavePageUndoData(std::unique_ptr<TPageUndoData> AEntry);
    void AddPageHisUndoData(std::unique_ptr<TPageUndoData> AEntry);
    bool UndoPage();
    // Back: passes over entries of the current page's ID.
    bool UndoPageByID();
    // Forward.
    bool RedoPage();
    void CleanUndoHis();

    bool DisableSavePageUndoData = false;
    std::int32_t CurPageIndex() const { return FCurPageIndex; }
    const std::vector<std::unique_ptr<TPageUndoData>>& Entries() const { return FEntries; }

private:
    std::int32_t Last() const { return static_cast<std::int32_t>(FEntries.size()) - 1; }
    // Records the current page when the index is at the end, so that a
    // forward step returns to it.
    void SaveAtEnd();

    IPageHistoryHost& FHost;
    std::vector<std::unique_ptr<TPageUndoData>> FEntries;
    std::int32_t FCurPageIndex = -1;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
