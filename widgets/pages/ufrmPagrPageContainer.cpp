#include "widgets/pages/ufrmPagrPageContainer.h"

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/ui/ZrQtBoundary.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

TfrmPagrPageContainer::TfrmPagrPageContainer(QWidget* parent) : TZrQtChildPage(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolBar = new QWidget(this);
    auto* bar = new QHBoxLayout(toolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    ToolButton1 = new QToolButton(toolBar);
    ToolButton1->setArrowType(Qt::LeftArrow);
    ToolButton2 = new QToolButton(toolBar);
    ToolButton2->setArrowType(Qt::RightArrow);
    ToolButton3 = new QToolButton(toolBar);
    ToolButton3->setText(QStringLiteral("Home"));
    bar->addWidget(ToolButton1);
    bar->addWidget(ToolButton2);
    bar->addWidget(ToolButton3);
    bar->addStretch();
    Panel1 = new QWidget(this);
    layout->addWidget(toolBar);
    layout->addWidget(Panel1, 1);

    // Slots hand what they raise to the module's exception handler.
    QObject::connect(ToolButton1, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FPagr)
                FPagr->Back();
        });
    });
    QObject::connect(ToolButton2, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FPagr)
                FPagr->Next();
        });
    });
    QObject::connect(ToolButton3, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (FPagr)
                FPagr->Home();
        });
    });
}

TfrmPagrPageContainer::~TfrmPagrPageContainer() {
    FOnDownIndexChange = nullptr;
    FPagr = nullptr;
}

ZrPtr<IZrContext> TfrmPagrPageContainer::ContainerContext() {
    const ZrPtr<IZrAddIn> news = GetNewsAddIn();
    return news ? news->GetContext() : nullptr;
}

void TfrmPagrPageContainer::createPagrPage() {
    const ZrPtr<IZrContext> context = ContainerContext();
    const ZrPtr<IZrPagr> pagr = context ? context->GetPagr() : nullptr;
    if (!pagr)
        return;
    layout()->activate();
    FPagr = pagr->GetPagrPageEmbedded(context->GetSession().get(), context->GetActiveMasterPage().get(),
                                      reinterpret_cast<ZrHandle>(Panel1));
    if (!FPagr)
        return;
    FPagr->SetPageLeft(0);
    FPagr->SetPageTop(0);
    FPagr->SetPageWidth(Panel1->width());
    FPagr->SetPageHeight(Panel1->height());
    FPagr->SetPageCaption(context->GetCaption());
    FPagr->Show();
    FPagr->BringToFront();
}

void TfrmPagrPageContainer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!FPagr)
        core::Guarded(this, [this] { createPagrPage(); });
}

void TfrmPagrPageContainer::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    core::Guarded(this, [this] {
        const ZrPtr<IZrContext> context = ContainerContext();
        if (const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(true);
    });
}

void TfrmPagrPageContainer::SetPageLeft(std::int32_t Value) {
    TZrQtChildPage::SetPageLeft(Value);
    if (FPagr)
        FPagr->SetPageLeft(0);
}

void TfrmPagrPageContainer::SetPageTop(std::int32_t Value) {
    TZrQtChildPage::SetPageTop(Value);
    if (FPagr)
        FPagr->SetPageTop(0);
}

void TfrmPagrPageContainer::SetPageWidth(std::int32_t Value) {
    TZrQtChildPage::SetPageWidth(Value);
    if (FPagr) {
        layout()->activate();
        FPagr->SetPageWidth(Panel1->width());
    }
}

void TfrmPagrPageContainer::SetPageHeight(std::int32_t Value) {
    TZrQtChildPage::SetPageHeight(Value);
    if (FPagr) {
        layout()->activate();
        FPagr->SetPageHeight(Panel1->height());
    }
}

}  // namespace widgets
