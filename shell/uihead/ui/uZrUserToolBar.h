#pragma once

// TZrUserToolBar: the user's command buttons in the header, reordered by
// dragging, narrowed or widened with the grabber; the buttons that do not
// fit are reached through the "more" button's list (TZrMoreToolBar,
// TZrMoreList). The order, the panel's width and the form's bounds are kept
// in the user's profile file. Main thread only.

#include "platform/thread/ThreadAffinity.h"
#include "shell/uihead/ui/uZrUIHeader.h"

#include <filesystem>
#include <optional>

class QDrag;
class QMimeData;
class TZrMoreList;

class TZrMoreToolBar : public TZrToolBar {
public:
    TZrMoreToolBar(TZrUIHeader* AHeader, QWidget* AParent);
    ~TZrMoreToolBar() override;
    // Opens the list of the buttons that did not fit below the more button.
    void OpenMoreList();
    TZrMoreList* MoreList() const { return FMoreList; }
    int MaxMIWidth() const { return FMaxMIWidth; }

private:
    TZrMoreList* FMoreList = nullptr;
    int FMaxMIWidth = 100;
};

class TZrGrabber : public QWidget {
public:
    TZrGrabber(TZrUIHeader* AHeader, QWidget* AParent);
    // One step of a grabber drag to screen x (threshold 1 while moving, 0 on
    // release).
    void ResizeStep(int AScreenX, int AThreshold);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TZrUIHeader* FUIHeader;
    int FLastX = 0;
    bool FMousePressed = false;
    platform::ThreadAffinity FThread;
};

class TZrUserToolBar : public TZrToolBar {
public:
    TZrUserToolBar(TZrUIHeader* AHeader, QWidget* AParent);
    ~TZrUserToolBar() override;

    // The user buttons in display order (not owned: the menu tree keeps them).
    std::vector<PMbToolItem>& UserButtons() { return FUserButtons; }
    void SetUserButtons(std::vector<PMbToolItem> AButtons);
    int VisibleCount() const { return FVisibleCount; }
    bool Collapsed() const { return FCollapsed; }
    TZrMoreToolBar* MoreToolBar() const { return FMoreToolBar; }
    TZrGrabber* Grabber() const { return FGrabber; }

    int MinWidth() const;
    int MaxWidth() const;
    int GetFullWidth() const override;
    void SetFittableWidth(int AWidth);
    void Rebuild(int AWidth);

    // Images of the buttons and of the "more" list (not owned).
    void SetImages(TZrImgResManager* AImages, TZrImgResManager* AHotImages);
    const std::filesystem::path& ProfileFileName() const { return FProfileFileName; }
    void SetProfileFileName(const std::filesystem::path& AFileName) { FProfileFileName = AFileName; }
    std::string ItemCaption(const TMbToolItem& AItem) const;
    // The image index of an item's normal or hot icon (-1 when none).
    int ItemImageIndex(const TMbToolItem& AItem, bool AHot) const;
    TZrImgResManager* Images() const { return FImages; }
    TZrImgResManager* HotImages() const { return FHotImages; }
    std::filesystem::path ResourcePath;  // where the items' icon names lie

    bool ApplyProfile();
    bool ApplyProfile(const TZrUserToolbarProfile& AProfile);
    void SaveProfile();
    void SaveProfile(TZrUserToolbarProfile& AProfile) const;

    // A drop of a drag text at x in the toolbar; AStartedHere: the drag was
    // started by this process. False when it was not taken.
    bool DropText(const std::string& AText, int AX, bool AStartedHere);
    // Where the insertion mark is drawn during a drag (-1: none).
    int InsertMarkX() const { return FInsertMarkX; }
    bool IsDragging() const { return FIsDragging; }

    // A button or list entry was chosen: the command id.
    std::function<void(std::uint32_t)> OnToolButtonAction;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void DrawButton(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect) override;

private:
    int VisibleIndexAt(int AX) const;
    void BuildVisibleButtons(const uihead::TZrFitResult& AFit);
    std::vector<bool> SeparatorFlags() const;

    std::vector<PMbToolItem> FUserButtons;
    int FVisibleCount = 0;
    TZrMoreToolBar* FMoreToolBar = nullptr;
    TZrGrabber* FGrabber = nullptr;
    TZrImgResManager* FImages = nullptr;
    TZrImgResManager* FHotImages = nullptr;
    std::filesystem::path FProfileFileName;
    bool FCollapsed = false;
    bool FIsDragging = false;
    int FInsertMarkX = -1;
    QPoint FDownPos;
    int FDownButton = -1;
};

// The "more" list: one 38-pixel entry per user button that did not fit.
// A click runs the entry's command; an entry dragged onto the toolbar moves
// there, one dragged inside the list moves in the list.
class TZrMoreList : public QWidget {
public:
    TZrMoreList(TZrUserToolBar* AUserToolBar, int AWidth);
    int EntryCount() const;
    PMbToolItem Entry(int APosition) const;
    int EntryAt(int AY) const { return AY / 38; }
    // Moves list entry s to position t (and its user button with it).
    void MoveEntry(int s, int t);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void dragEnterEvent(QDragEnterEvent* AEvent) override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;

private:
    TZrUserToolBar* FUserToolBar;
    int FSelected = -1;
    int FDownEntry = -1;
    QPoint FDownPos;
};
