#pragma once

// TfrmFinaContent: one information item in a window of its own: its content
// in an embedded browser page, its attachments as clickable icons and names,
// saving as text or Word, downloading the attachments, adding it to the
// favourites. Several may be open at once; each frees itself when closed.
// Main thread only.

#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "news/uZrFinaInfoTypes.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"

class IZrPagrPage;
class QAction;
class QLabel;
class QLineEdit;
class QToolBar;

namespace news::ui {

// Where the attachments go inside a panel of that width: each (icon width,
// label width) pair gives the icon's and the label's top-left corners; a
// new row starts 18 pixels lower when x has passed the panel's width.
struct TZrAttachmentPlace {
    int IconX, LabelX, Y;
};
std::vector<TZrAttachmentPlace> LayoutAttachments(const std::vector<std::pair<int, int>>& AWidths, int APanelWidth);

class TfrmFinaContent : public QWidget {
public:
    using TDownloadEvent =
        std::function<void(const std::vector<std::string>& AURLs, const std::filesystem::path& AFolder)>;

    TfrmFinaContent(QWidget* AOwner, std::uint8_t AInfoType);
    ~TfrmFinaContent() override;

    void SetInfoRecord(const TZrRecordItem& AItem);
    const TZrRecordItem& InfoRecord() const { return FInfoRecord; }
    // Loads the content: the item's address for the catalogue types, else the file.
    void SetContentFileName(const std::string& AFile);
    void SetStockCode(const std::string& ACode) { FStockCode = ACode; }
    const std::vector<std::string>& Attachments() const { return FAttachments; }
    void ShowToolBar(bool AShow);
    IZrPagrPage* PagrPage() const { return FBrowser->Page(); }
    const std::string& Address() const;

    TDownloadEvent OnDownloadAttachment;
    std::function<void(const TZrRecordItem&)> OnAddToMyFavorites;
    std::function<void(TfrmFinaContent*)> OnUserClose;

    // The actions and panels of the window.
    QAction* actSavetoText;
    QAction* actSavetoWord;
    QAction* actAttachment;
    QAction* actFavorite;
    QWidget* pnlAttachment;
    QWidget* Panel10;
    QWidget* pnlTop;
    QLineEdit* edtURL;
    QWidget* Panel5;
    QLabel* stAuthorLabel;
    QLabel* stCaption;
    QLabel* stDate;
    QLabel* stSource;
    QLabel* stAuthor;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void FormShow();
    void LayAttachmentsOut();
    void SaveAttachments();
    void SaveAs(bool AWord);
    // The content as plain text (a local content page's text; empty for an address).
    std::string DocumentText() const;
    // Writes the item with its text as a Word or a text file.
    void WriteItem(bool AWord, const std::string& AText, const std::filesystem::path& AFile);
    // A server page's text arrived (or did not) for the file being saved.
    void PageTextArrived(bool AWord, const std::filesystem::path& AFile, bool AOk, const std::string& AText,
                         const std::string& AError);

    // The browser page, made at the first showing.
    std::unique_ptr<widgets::TEmbeddedPagrPage> FBrowser;
    std::uint8_t FInfoType;
    TZrRecordItem FInfoRecord;
    std::vector<std::string> FAttachments;
    std::string FStockCode;
    std::string FContentFileName;
    std::filesystem::path FSavePath;
    bool FisFirst = true;
    QToolBar* ToolBar1;
    std::vector<QWidget*> FAttachmentWidgets;
    platform::ThreadAffinity FThread;
    // The page's address for the catalogue types (the one the browser shows).
    std::string FContentAddress;
    // Stops the running fetch of the page's text when the window goes.
    std::shared_ptr<std::atomic<bool>> FFetchAbort;
    platform::MsgTarget FWindow;
    // Last: invalidated first, so a late page text finds the window gone.
    platform::WeakFactory<TfrmFinaContent> FWeak{this};
};

}  // namespace news::ui
