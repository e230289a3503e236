/*
 * Shows one browser page in a panel under a row of three navigation buttons. The constructor
 * builds only the widgets; the page is made in showEvent, from the news add-in's context, and kept
 * across hides. Until it exists the buttons do nothing and the geometry setters affect only the
 * form.
 */
#include "widgets/pages/ufrmPagrPageContainer.h"

#include "core/context/ZrContextFunctions.h"
#include "core/contracts/IMasterPage.h"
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
    // The stretch of 1 gives the panel all the height the tool bar does not need.
    layout->addWidget(Panel1, 1);
    // Keeps a reference to Panel1, which Qt deletes only in the QWidget destructor, after this
    // member has gone.
    FBrowser = std::make_unique<TEmbeddedPagrPage>(*Panel1);

    // Slots hand what they raise to the module's exception handler.
    QObject::connect(ToolButton1, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            // Asked for at each click, since the connection is made before there is a page and
            // making one can fail.
            if (IZrPagrPage* page = FBrowser->Page())
                page->Back();
        });
    });
    QObject::connect(ToolButton2, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (IZrPagrPage* page = FBrowser->Page())
                page->Next();
        });
    });
    QObject::connect(ToolButton3, &QToolButton::clicked, this, [this] {
        core::Guarded(this, [this] {
            if (IZrPagrPage* page = FBrowser->Page())
                page->Home();
        });
    });
}

TfrmPagrPageContainer::~TfrmPagrPageContainer() {
    FOnDownIndexChange = nullptr;
    // Drops the page while the panel that hosts it still exists.
    FBrowser->Release();
}

ZrPtr<IZrContext> TfrmPagrPageContainer::ContainerContext() {
    const ZrPtr<IZrAddIn> news = GetNewsAddIn();
    return news ? news->GetContext() : nullptr;
}

void TfrmPagrPageContainer::createPagrPage() {
    FThread.check();
    // The temporary context pointer lives until Make returns. A null context is accepted and
    // leaves the container without a page.
    FBrowser->Make(ContainerContext().get());
}

void TfrmPagrPageContainer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Tested at each showing, so a failed attempt is repeated the next time the form is shown.
    if (!FBrowser->Page())
        core::Guarded(this, [this] { createPagrPage(); });
}

// Qt also sends this event when a parent is hidden, so key capture comes back then too, not only
// after a call to Hide.
void TfrmPagrPageContainer::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    core::Guarded(this, [this] {
        const ZrPtr<IZrContext> context = ContainerContext();
        if (const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(true);
    });
}

void TfrmPagrPageContainer::SetPageLeft(std::int32_t Value) {
    FThread.check();
    TZrQtChildPage::SetPageLeft(Value);
    // The page's position counts from the panel's corner, so moving the form must leave it at 0.
    if (IZrPagrPage* page = FBrowser->Page())
        page->SetPageLeft(0);
}

void TfrmPagrPageContainer::SetPageTop(std::int32_t Value) {
    FThread.check();
    TZrQtChildPage::SetPageTop(Value);
    if (IZrPagrPage* page = FBrowser->Page())
        page->SetPageTop(0);
}

void TfrmPagrPageContainer::SetPageWidth(std::int32_t Value) {
    FThread.check();
    TZrQtChildPage::SetPageWidth(Value);
    // Fit comes after the form's resize because it reads the width that the layout then gives the
    // panel.
    FBrowser->Fit();
}

void TfrmPagrPageContainer::SetPageHeight(std::int32_t Value) {
    FThread.check();
    // Value is the height of the whole form. At 500 the page gets 500 less the tool bar's height.
    TZrQtChildPage::SetPageHeight(Value);
    FBrowser->Fit();
}

}  // namespace widgets
