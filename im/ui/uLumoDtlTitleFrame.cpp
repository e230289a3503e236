/*
 * Builds a white frame filled by one caption label, whose own layout holds the button strip. The
 * frame owns the button list through a unique_ptr, while the host widget inside the label works on
 * it by reference, so the two have to be taken down in a fixed order. The host has a fixed width
 * rather than one the layout finds, so the frame keeps a running total and widens the host with
 * each button added.
 */
#include "im/ui/uLumoDtlTitleFrame.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

#include "im/common/IMGlobals.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMSkinImages.h"

namespace im::ui {

namespace {
constexpr int kEdge = 6;
}  // namespace

TfrmLumoDtlTitleFrame::TfrmLumoDtlTitleFrame(QWidget* AParent) : QFrame(AParent) {
    setObjectName("TfrmLumoDtlTitleFrame");
    resize(428, 44);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FpnlTitle = new QLabel(this);
    FpnlTitle->setObjectName("pnlTitle");
    FpnlTitle->setTextFormat(Qt::PlainText);
    FpnlTitle->setAlignment(Qt::AlignCenter);
    // 6250335 (0x5F5F5F) down to black.
    FpnlTitle->setStyleSheet(
        "QLabel#pnlTitle { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #5f5f5f, stop:1 #000000); }");
    QFont font(QString::fromStdString(IMFontName()));
    font.setPixelSize(16);
    font.setBold(true);
    FpnlTitle->setFont(font);
    outer->addWidget(FpnlTitle);

    auto* inner = new QHBoxLayout(FpnlTitle);
    inner->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width, which keeps the strip at the right end however wide the
    // title gets.
    inner->addStretch(1);
    FFuncButtonList = std::make_unique<TPageToolButton>(tmHotl, false, true);
    FFuncButtonList->SetEdgeTop(kEdge);
    FFuncButtonList->SetEdgeLeft(kEdge);
    // The strip sits on the title's dark gradient.
    FFuncButtonList->SetBackColor(0x303030);
    FStrip = new TIMControlHost(*FFuncButtonList, FpnlTitle);
    FStrip->setObjectName("FFuncButtonList");
    // No width until the first button arrives; AddAFuncButton sets the real one.
    FStrip->setFixedWidth(0);
    inner->addWidget(FStrip);
}

TfrmLumoDtlTitleFrame::~TfrmLumoDtlTitleFrame() {
    // The strip's window paints the button list: it goes first.
    delete FStrip;
    FStrip = nullptr;
}

void TfrmLumoDtlTitleFrame::SetCaption(const std::string& ACaption) {
    FpnlTitle->setText(QString::fromStdString(ACaption));
}

std::string TfrmLumoDtlTitleFrame::Caption() const { return FpnlTitle->text().toStdString(); }

void TfrmLumoDtlTitleFrame::AddAFuncButton(const std::string& AImgTag, const std::string& AHint, int ATag,
                                           TPageButtonClickEvent AEvent) {
    FThread.check();
    TPageButtonInfo info;
    info.Name = AImgTag;
    info.Hint = AHint;
    info.Tag = ATag;
    info.Event = std::move(AEvent);
    int width = info.Default;
    if (auto image = GetConfigImage("TfrmLumoDtlTitleFrame", AImgTag)) {
        // A configured Width above zero wins over the picture's own, which has to be read before
        // the picture is moved into info.
        width = image->Width > 0 ? image->Width : image->Picture.width();
        info.ImgList[0] = std::move(image->Picture);
    }
    // ButtonCount is read before the new button goes in, so zero marks the first one. With the
    // edge of 6, a first button 20 wide makes the strip 20 + 2 * 6 = 32; a second of 20 adds 20
    // plus the distance.
    FStripWidth += FFuncButtonList->ButtonCount() == 0 ? width + 2 * FFuncButtonList->EdgeLeft()
                                                       : width + FFuncButtonList->Distance();
    FFuncButtonList->AddAButton(std::move(info));
    FStrip->setFixedWidth(FStripWidth);
}

}  // namespace im::ui
