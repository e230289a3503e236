#include "news/ii/pages/ufrmIISideBar.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/ZrQtBoundary.h"
#include "news/ii/pages/ufrmIIFavorite.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIISheetRules.h"
#include "news/ii/uZrIITheme.h"
#include "news/ii/ui/dmIIMain.h"
#include "news/ii/ui/uZrIIGrid.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/text/Text.h"

namespace news::ii {

namespace {

// The caption strip of a bar, painted through the canvas.
class TZrIIBarCaption : public QWidget {
public:
    TZrIIBarCaption(QWidget* AParent, const std::string& AText) : QWidget(AParent), FText(AText) {}
    void SetText(const std::string& AText) {
        FText = AText;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        gfx::Bitmap bitmap(std::max(1, width()), std::max(1, height()));
        {
            gfx::ImageCanvas canvas(bitmap);
            PaintIIBarCaption(canvas, {0, 0, width(), height()}, FText);
        }
        const QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                           bitmap.width() * 4, QImage::Format_RGB32);
        QPainter(this).drawImage(0, 0, image);
    }

private:
    std::string FText;
};

}  // namespace

void PaintIIBarCaption(gfx::Canvas& ACanvas, const gfx::Rect& ARect, const std::string& AText) {
    ACanvas.gradientFill(ARect, IIGridTheme.FGradientStart, IIGridTheme.FGradientStop, false);
    gfx::Font f{"Tahoma", -13};
    f.weight = 700;
    ACanvas.setFont(f);
    ACanvas.setTextColor(IIGridTheme.FHeaderColor);
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    const gfx::Size s = ACanvas.textExtent(AText);
    ACanvas.textOut(ARect.left, (ARect.top + ARect.bottom - s.cy) / 2, AText);
}

// --- TZrIIBar --------------------------------------------------------------

TZrIIBar::TZrIIBar(QWidget* AParent, TfrmIIBaseFrame& AFrame) : QWidget(AParent), FFrame(AFrame) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTopPanel = new TZrIIBarCaption(this, {});
    FTopPanel->setObjectName("pnlBarCaption");
    FTopPanel->setFixedHeight(24);
    layout->addWidget(FTopPanel);
    FComboBox = new QComboBox(FTopPanel);
    FComboBox->setObjectName("cbbBar");
    FComboBox->setFixedWidth(80);
    FComboBox->hide();
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName("pcBar");
    layout->addWidget(FPageControl, 1);
    FTimer = new QTimer(this);
    connect(FTimer, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { DoQueryGrid(); }); });
}

TZrIIGridView* TZrIIBar::AddGrid(QWidget* AParent, const std::string& AName, const TZrIISubjectBar& AInfo,
                                 const TZrIISubjectSheet* ASheet,
                                 const std::function<void(TZrIIGridView*)>& AInitEvent) {
    auto* view = new TZrIIGridView(AParent, FFrame.Env().Manager ? &FFrame.Env().Manager->Config() : nullptr);
    view->setObjectName(QString::fromUtf8(("grd" + AName).c_str()));
    TZrIIGrid& grid = view->IIGrid();
    TZrIIGridModel& model = grid.Model();
    grid.SetIsShowHeader(ASheet ? ASheet->ShowHeader : AInfo.ShowHeader);
    model.SetServerName(ASheet ? ASheet->ServerName : AInfo.ServerName);
    model.DefaultCMD = ASheet ? ASheet->Command : AInfo.Command;
    model.DownloadType = ASheet ? ASheet->DownloadType : AInfo.DownloadType;
    model.IsQueryDetail = ASheet ? ASheet->QueryDetail : AInfo.QueryDetail;
    model.DetailServer = ASheet ? ASheet->DetailServer : AInfo.DetailServer;
    grid.RightBType = ASheet ? ASheet->RightBType : AInfo.RightBType;
    grid.DblClickType = ASheet ? ASheet->DblClickType : AInfo.DblClickType;
    if (AInitEvent)
        AInitEvent(view);
    const TZrIIColumnList& columns = ASheet && !ASheet->ColumnLst.empty() ? ASheet->ColumnLst : AInfo.ColumnLst;
    grid.BuildColumns(columns);
    if (FFrame.Env().Manager)
        model.InitIndicator(FFrame.Env().Manager->Config());
    FGridList.emplace_back("grd" + AName, view);
    return view;
}

void TZrIIBar::LoadBarInfo(const TZrIISubjectBar& AInfo, const std::function<void(TZrIIGridView*)>& AInitEvent) {
    FThread.check();
    FCaption = "   " + AInfo.DisplayName;
    static_cast<TZrIIBarCaption*>(FTopPanel)->SetText(FCaption);
    if (AInfo.BarType == btNormal) {
        FPageControl->tabBar()->hide();
        FPageControl->setDocumentMode(true);
        auto* page = new QWidget(FPageControl);
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(AddGrid(page, AInfo.BarName, AInfo, nullptr, AInitEvent));
        FPageControl->addTab(page, QString());
        FPageControl->setCurrentWidget(page);
    } else {
        for (const auto& sheet : AInfo.SheetLst) {
            auto* page = new QWidget(FPageControl);
            auto* l = new QVBoxLayout(page);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(AddGrid(page, sheet->Name, AInfo, sheet.get(), AInitEvent));
            FPageControl->addTab(page, QString::fromUtf8(sheet->DisplayName.c_str()));
            if (sheet->Active)
                FPageControl->setCurrentWidget(page);
        }
    }
    for (const TZrIIComboBoxInfo& c : AInfo.ComponentLst) {
        FComboBox->blockSignals(true);
        FComboBox->clear();
        for (const std::string& item : platform::text::splitDelimited(c.FItems))
            FComboBox->addItem(QString::fromUtf8(item.c_str()));
        FComboBox->setCurrentIndex(c.FDefault < FComboBox->count() ? c.FDefault : -1);
        FComboBox->blockSignals(false);
        FComboBox->show();
        FComboBox->disconnect(this);
        connect(FComboBox, &QComboBox::currentIndexChanged, this,
                [this] { core::Guarded(this, [this] { DoQueryGrid(); }); });
    }
    FComboBox->move(std::max(0, FTopPanel->width() - 8 - 80), 1);
    FTimer->setInterval(AInfo.RefreshTime);
    FTimer->start();
}

void TZrIIBar::DoQueryGrid() {
    FThread.check();
    const bool running = FTimer->isActive();
    FTimer->stop();
    try {
        const int item = FComboBox->isVisibleTo(this) ? FComboBox->currentIndex() : -1;
        for (const auto& [name, view] : FGridList) {
            TZrIIGridModel& model = view->IIGrid().Model();
            model.Command = IIBarCommand(model.DefaultCMD, model.Command, item);
            FFrame.LoadGridData(&view->IIGrid());
        }
    } catch (const std::exception& e) {
        IILog().AddLog(std::string("TZrIIBar.DoQueryGrid Error:") + e.what());
    }
    if (running)
        FTimer->start();
}

void TZrIIBar::DoAutoRefresh(bool AIsAuto) {
    if (AIsAuto) {
        FTimer->start();
        DoQueryGrid();
    } else {
        FTimer->stop();
    }
}

void TZrIIBar::UpdateColor() {
    FThread.check();
    for (const auto& [name, view] : FGridList)
        view->IIGrid().UpdateColor();
}

// --- TfrmIISideBar ---------------------------------------------------------

TfrmIISideBar::TfrmIISideBar(QWidget* AParent, TZrIIPagesEnv& AEnv) : TfrmIIBaseFrame(AParent, AEnv) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pmMain = new QMenu(this);
    const TdmIIMain& images = TdmIIMain::CreateInstance();
    mniFavorite = pmMain->addAction(images.Icon(iiFavorite), "收藏");
    QAction* refresh = pmMain->addAction(images.Icon(iiRefresh), "立即刷新");
    connect(mniFavorite, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] {
            if (!FCurrentGrid)
                return;
            const TZrIIGridModel& model = FCurrentGrid->IIGrid().Model();
            const int row = model.CurrentRow;
            if (row >= 0 && row < static_cast<int>(model.InfoList().size()))
                ShowAddFavoriteDialog(this, FEnv.Favorites, model.InfoList()[static_cast<std::size_t>(row)].get());
        });
    });
    connect(refresh, &QAction::triggered, this, [this] {
        core::Guarded(this, [this] {
            if (FCurrentGrid)
                LoadGridData(&FCurrentGrid->IIGrid());
        });
    });
}

void TfrmIISideBar::LoadFromBarLst(
    const std::vector<std::pair<std::string, std::unique_ptr<TZrIISubjectBar>>>& ABarLst) {
    FThread.check();
    for (auto& [name, bar] : FBarList)
        delete bar;
    FBarList.clear();
    FCurrentGrid = nullptr;
    for (const auto& [name, info] : ABarLst) {
        if (!info)
            continue;
        auto* bar = new TZrIIBar(this, *this);
        try {
            bar->LoadBarInfo(*info, [this](TZrIIGridView* v) { InitGrid(v); });
        } catch (const std::exception& e) {
            IILog().AddLog("LoadBarInfo " + name + ": " + e.what());
            delete bar;
            continue;
        }
        layout()->addWidget(bar);
        FBarList.emplace_back(name, bar);
    }
    UpdateBarSize();
}

void TfrmIISideBar::UpdateBarSize() {
    if (FBarList.empty())
        return;
    const int h = height() / static_cast<int>(FBarList.size());
    for (auto& [name, bar] : FBarList)
        bar->setFixedHeight(std::max(0, h));
    for (auto& [name, bar] : FBarList)
        bar->DoQueryGrid();
}

void TfrmIISideBar::resizeEvent(QResizeEvent* AEvent) {
    TfrmIIBaseFrame::resizeEvent(AEvent);
    if (FBarList.empty())
        return;
    const int h = height() / static_cast<int>(FBarList.size());
    for (auto& [name, bar] : FBarList)
        bar->setFixedHeight(std::max(0, h));
}

void TfrmIISideBar::QueryAllGrid() {
    FThread.check();
    for (auto& [name, bar] : FBarList)
        bar->DoQueryGrid();
}

void TfrmIISideBar::UpdateColor() {
    FThread.check();
    for (auto& [name, bar] : FBarList) {
        bar->DoQueryGrid();
        bar->UpdateColor();
    }
}

void TfrmIISideBar::SetAutoRefresh(bool AValue) {
    FThread.check();
    if (AValue && FAutoRefresh)
        return;
    FAutoRefresh = AValue;
    for (auto& [name, bar] : FBarList)
        bar->DoAutoRefresh(AValue);
}

void TfrmIISideBar::InitGrid(TZrIIGridView* AView) {
    TfrmIIBaseFrame::InitGrid(AView);
    mniFavorite->setVisible(AView->IIGrid().RightBType == rbtNormal);
    AView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AView, &QWidget::customContextMenuRequested, this, [this, AView](const QPoint& p) {
        FCurrentGrid = AView;
        pmMain->popup(AView->mapToGlobal(p));
    });
}

}  // namespace news::ii
