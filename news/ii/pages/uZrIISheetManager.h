#pragma once

// The information page's list of sheets: it makes the news and top-news
// sheets (an opened sheet takes the active one's place), counts docked and
// floating sheets and passes page-wide events to every sheet. It owns the
// sheets; a sheet that goes removes itself. Main thread only.

#include <functional>
#include <vector>

#include <QPointer>

#include "platform/thread/ThreadAffinity.h"

class QWidget;

namespace news::ii {

class TZrIIFavorite;
class TfrmIIBaseSheet;
class TfrmIIFavoriteSheet;
class TfrmIISheet;
class TfrmIITopNews;
struct TZrIICommandInfo;
struct TZrIIPagesEnv;

using TZrIIVisibleChanged = std::function<void(TfrmIIBaseSheet*)>;

class TZrIISheetManager {
public:
    TZrIISheetManager(QWidget* AParentControl, TZrIIPagesEnv& AEnv);
    ~TZrIISheetManager();
    TZrIISheetManager(const TZrIISheetManager&) = delete;
    TZrIISheetManager& operator=(const TZrIISheetManager&) = delete;

    void Init(TZrIIVisibleChanged AVisibleChangedEvent);
    // Null when AParent is null or has no native window yet.
    TfrmIISheet* CreateNewsSheet(QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent,
                                 const TZrIICommandInfo* ACommand, bool AIsAdd);
    TfrmIITopNews* CreateTopNews(QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent, bool AIsAdd);
    TfrmIIFavoriteSheet* CreateFavoriteSheet(QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent,
                                             TZrIIFavorite* AFavorite, bool AIsAdd);
    void RemoveSheet(TfrmIIBaseSheet* ASheet);

    TfrmIIBaseSheet* GetNormalSheet(int AIndex) const;
    int NormalSheetCount() const;
    int FloatingSheetCount() const;
    int Count() const { return static_cast<int>(FSheetList.size()); }
    TfrmIIBaseSheet* Sheet(int AIndex) const { return FSheetList[static_cast<std::size_t>(AIndex)]; }
    TfrmIIBaseSheet* ActiveSheet() const;
    void ChangeNormalSheetAutoRefresh(bool AIsAuto);
    void RefreshAllDisplayList();
    void PageResized();
    void UpdateAllGridNode();
    void UpdateAllSheetColor();
    void ClearSheetLst();
    QWidget* ParentControl() const { return FParentControl; }

    // Handed to every news sheet made.
    std::function<void(QWidget*)> OnEditEnter;
    std::function<void(QWidget*)> OnEditExit;

private:
    // Steps 2 to 5 of every kind: the sheet in its place; false (the sheet
    // freed) when AParent cannot take it.
    void Place(TfrmIIBaseSheet* ASheet, QWidget* AParent, const TZrIIVisibleChanged& AVisibleChangedEvent, bool AIsAdd,
               const char* AFreeError);
    void Finish(TfrmIIBaseSheet* ASheet, const TZrIIVisibleChanged& AVisibleChangedEvent);

    std::vector<QPointer<TfrmIIBaseSheet>> FSheetList;
    QPointer<QWidget> FParentControl;
    TZrIIPagesEnv& FEnv;
    TZrIIVisibleChanged FVisibleChangedEvent;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ii
