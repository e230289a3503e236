#pragma once

// The information centre's child pages: TfrmFinanceBase hosts one main frame,
// keeps smart input quiet while the user types in its search box and
// downloads attachments through the publisher; TfrmFinaQuoltMainPage is the
// full page with the frame's tool bar, TfrmFinaQuoltGlobalMainPage the
// reduced page without favourites, subscriptions or tool bar. Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contracts/IPage.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QToolBar;
class QAction;

namespace news {
class TZrFinaInfoManager;
}

namespace news::ui {

class TfrmFinaMain;

// The status texts of a failed download.
std::string ResponseStatusText(TZrResponseStatus AStatus);
// What downloading an attachment asks for: "a/b/report.pdf.zip" is fetched
// compressed from "/ZelmNET/a/b/report.pdf.zip" into <folder>/report.pdf.
std::unique_ptr<TZrDataReq> AttachmentRequest(const std::string& AURL, const std::filesystem::path& AFolder);
// The default folder of downloaded attachments.
std::filesystem::path AttachmentFolder();

class TfrmFinanceBase : public widgets::TfrmChildPageBase {
public:
    TfrmFinanceBase(QWidget* AParent, TZrFinaInfoManager& AManager);
    ~TfrmFinanceBase() override;

    TfrmFinaMain& MainFrame() const { return *FMainFrame; }
    bool ShowContentTLB() const { return FShowContentTLB; }

    void PageEnter() override;
    void PageLeave() override;
    void DoDownloadAttachments(const std::vector<std::string>& AURLs, const std::filesystem::path& AFolder);
    void DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view AData) override;

protected:
    ZrPtr<IZrContext> PageContext() override;
    void showEvent(QShowEvent* AEvent) override;
    void SetToolbarState(bool AOn);

    TZrFinaInfoManager& FInfoManager;
    TfrmFinaMain* FMainFrame;
    bool FShowContentTLB = false;
    platform::ThreadAffinity FThread;
};

class TfrmFinaQuoltMainPage : public TfrmFinanceBase {
public:
    TfrmFinaQuoltMainPage(QWidget* AParent, TZrFinaInfoManager& AManager);
    std::int32_t GetToolButtonCount() override { return 11; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;
    QToolBar* tlbMain;
    QAction* tbNewSubscribe;
    QAction* tbEditSubscribe;
    QAction* tbDelSubscribe;
    QAction* tbFavorite;
    QAction* tbRemoveFavorite;

private:
    void UpdateButtonState();
    std::array<TMbToolItem, 11> FItems;
};

class TfrmFinaQuoltGlobalMainPage : public TfrmFinanceBase {
public:
    TfrmFinaQuoltGlobalMainPage(QWidget* AParent, TZrFinaInfoManager& AManager);
    std::int32_t GetToolButtonCount() override { return 5; }
    PMbToolItem GetToolButton(std::int32_t AIndex) override;

private:
    std::array<TMbToolItem, 5> FItems;
};

}  // namespace news::ui
