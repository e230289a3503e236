#include "news/ui/ufrmFinanceBase.h"

#include <QAction>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/ui/ZrQtBoundary.h"
#include "news/uZrFinaInfoManager.h"
#include "news/uZrFinaLog.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmFinaMain.h"
#include "news/ui/ufrmFinanceDM.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace news::ui {

namespace {

TMbToolItem Item(std::int32_t AID, const char* ACN, const char* AEN) {
    TMbToolItem item;
    item.FID = AID;
    item.FNameCN = ACN;
    item.FNameEN = AEN;
    item.FIcon = "0";
    return item;
}

TMbToolItem Separator() {
    TMbToolItem item;
    item.FToolType = ttSeperator;
    return item;
}

std::string ReplaceAll(std::string AText, char AFrom, char ATo) {
    for (char& c : AText)
        if (c == AFrom)
            c = ATo;
    return AText;
}

}  // namespace

std::string ResponseStatusText(TZrResponseStatus AStatus) {
    switch (AStatus) {
        case rsSuccess:
            return "请求已经成功完成";
        case rsLineBusy:
            return "无可用连接";
        case rsCancel:
            return "请求已经取消";
        case rsForbidden:
            return "当前用户未被授权访问该资源！";
        case rsNotFound:
            return "请求的资源未找到！";
        case rsFailed:
            return "请求失败，原因未知！";
        case rsTimeout:
            return "请求超时！";
        case rsServerError:
            return "服务器发生内部错误，请求失败！";
    }
    return "请求失败，原因未知！";
}

std::filesystem::path AttachmentFolder() { return tools::GetRelativePath("tmp/financeinfo2"); }

std::unique_ptr<TZrDataReq> AttachmentRequest(const std::string& AURL, const std::filesystem::path& AFolder) {
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FServerAlias = "NEWSSERVER";
    req->FReqID = "DownloadDocument";
    req->FDataType = dtSnapshot;
    req->FIsPost = false;
    req->FAction = "/ZelmNET/" + ReplaceAll(AURL, '\\', '/');
    const std::filesystem::path folder = AFolder.empty() ? AttachmentFolder() : AFolder;
    // Only the name: a "../" in the address never leaves the folder.
    req->FLocalFile = (folder / AttachmentFileName(AURL)).string();
    req->FCompressed = platform::text::asciiLower(AURL).find(".zip") != std::string::npos;
    req->FEncrypted = false;
    return req;
}

TfrmFinanceBase::TfrmFinanceBase(QWidget* AParent, TZrFinaInfoManager& AManager)
    : TfrmChildPageBase(AParent), FInfoManager(AManager) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FMainFrame = new TfrmFinaMain(this, AManager);
    layout->addWidget(FMainFrame, 1);
    FMainFrame->OnEditEnter = [] { SetSmartInputDisabled(true); };
    FMainFrame->OnEditExit = [] { SetSmartInputDisabled(false); };
    FMainFrame->OnGetAttachment = [this](const std::vector<std::string>& AURLs, const std::filesystem::path& AFolder) {
        DoDownloadAttachments(AURLs, AFolder);
    };
}

TfrmFinanceBase::~TfrmFinanceBase() = default;

ZrPtr<IZrContext> TfrmFinanceBase::PageContext() { return ZrPtr<IZrContext>(FInfoManager.Context()); }

void TfrmFinanceBase::showEvent(QShowEvent* AEvent) {
    TfrmChildPageBase::showEvent(AEvent);
    core::Guarded(this, [this] { FMainFrame->Init(); });
}

void TfrmFinanceBase::PageEnter() {
    FThread.check();
    SetToolbarState(true);
}

void TfrmFinanceBase::PageLeave() {
    FThread.check();
    SetSmartInputDisabled(false);
    SetToolbarState(false);
}

void TfrmFinanceBase::SetToolbarState(bool AOn) {
    const ZrPtr<IZrContext> context = PageContext();
    const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
    if (!master)
        return;
    const TZrVisualStates states = master->GetVisualStates();
    master->SetVisualStates(AOn ? TZrVisualStates(states | vsToolbar) : TZrVisualStates(states & ~vsToolbar));
}

void TfrmFinanceBase::DoDownloadAttachments(const std::vector<std::string>& AURLs,
                                            const std::filesystem::path& AFolder) {
    FThread.check();
    for (const std::string& url : AURLs)
        if (!url.empty())
            InternalReqData(AttachmentRequest(url, AFolder));
}

void TfrmFinanceBase::DoDataReceive(const TZrDataReq* ADataReq, TZrResponseStatus AStatus, std::string_view) {
    FThread.check();
    if (!ADataReq)
        return;
    const TZrDataReq request = *ADataReq;
    core::Guarded(this, [&] {
        if (AStatus != rsSuccess)
            FinaMessage(this, "文件下载失败，错误原因: " + ResponseStatusText(AStatus), "Zelm.NET", TZrBoxKind::Error);
        else if (!FinaOpenDocument(request.FLocalFile))
            FinaMessage(this,
                        "附件不是可以打开的文档: " + std::filesystem::path(request.FLocalFile).filename().string(),
                        "Zelm.NET", TZrBoxKind::Warning);
    });
    const ZrPtr<IZrContext> context = PageContext();
    if (const ZrPtr<IZrPublisher> publisher = context ? context->GetPublisher() : nullptr)
        publisher->UnSubscribeData(request, this);
}

TfrmFinaQuoltMainPage::TfrmFinaQuoltMainPage(QWidget* AParent, TZrFinaInfoManager& AManager)
    : TfrmFinanceBase(AParent, AManager), FItems{Item(8501, "财经新闻", "News"),         Separator(),
                                                 Item(8502, "公司公告", "Report"),       Separator(),
                                                 Item(8503, "法律法规", "Laws"),         Separator(),
                                                 Item(8504, "宏观经济新闻", "Macro"),    Separator(),
                                                 Item(8505, "行业经济新闻", "Industry"), Separator(),
                                                 Item(8506, "道琼斯中文财讯", "CCMS")} {
    setObjectName("TfrmFinaQuoltMainPage");
    FShowContentTLB = true;
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName("tlbMain");
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TfrmFinaMain& f = *FMainFrame;
    tbNewSubscribe = f.actNewSubscribe;
    tbEditSubscribe = f.actEditSubscribe;
    tbDelSubscribe = f.actDelSubscribe;
    tbFavorite = f.actFavorite;
    tbRemoveFavorite = f.actRemoveFavorite;
    tlbMain->addAction(f.actNewSubscribe);
    tlbMain->addAction(f.actEditSubscribe);
    tlbMain->addAction(f.actDelSubscribe);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actRefresh);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actPreview);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actColumn);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actFavorite);
    tlbMain->addAction(f.actRemoveFavorite);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actExportList);
    tlbMain->addSeparator();
    tlbMain->addAction(f.actHelp);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, tlbMain);
    f.OnSetButtonState = [this] { UpdateButtonState(); };
    UpdateButtonState();
}

PMbToolItem TfrmFinaQuoltMainPage::GetToolButton(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < 11 ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

void TfrmFinaQuoltMainPage::UpdateButtonState() {
    FThread.check();
    const std::uint8_t type = FMainFrame->CurrentInfoType();
    if (type == 1 || type == 2) {
        for (QAction* a : {tbNewSubscribe, tbEditSubscribe, tbDelSubscribe})
            a->setVisible(true);
    } else if ((type >= 3 && type <= 6) || type == 9 || type == 10) {
        for (QAction* a : {tbNewSubscribe, tbEditSubscribe, tbDelSubscribe})
            a->setVisible(false);
    }
    QTreeWidgetItem* favorites = FMainFrame->FavoriteNode();
    const bool onFavorites = favorites && FMainFrame->Tree()->currentItem() == favorites;
    tbRemoveFavorite->setVisible(onFavorites);
    tbFavorite->setVisible(!onFavorites);
}

TfrmFinaQuoltGlobalMainPage::TfrmFinaQuoltGlobalMainPage(QWidget* AParent, TZrFinaInfoManager& AManager)
    : TfrmFinanceBase(AParent, AManager),
      FItems{Item(8501, "财经新闻", "News"), Separator(), Item(8505, "行业经济新闻", "Industry"), Separator(),
             Item(8503, "法律法规", "Laws")} {
    setObjectName("TfrmFinaQuoltGlobalMainPage");
    FMainFrame->pgeButton->setCurrentWidget(FMainFrame->shtOther);
    FMainFrame->ShowFavorites = false;
    FMainFrame->ShowSubscribes = false;
    FShowContentTLB = false;
}

PMbToolItem TfrmFinaQuoltGlobalMainPage::GetToolButton(std::int32_t AIndex) {
    return AIndex >= 0 && AIndex < 5 ? &FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

}  // namespace news::ui
