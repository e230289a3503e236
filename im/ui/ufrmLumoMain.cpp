/*
 * Builds and runs the frameless main panel: a title bar, a function area with its button strip, a
 * collapse strip and a detail area. Three notebooks hold the same four pages in the same order,
 * and ShowPage turns them together. Strip clicks, switch requests from the center and event tab
 * changes all go through the function button list, so that the pressed button and the page agree.
 * The IM add-in and the optional event add-in fill the pages. Closing only asks the exit callback,
 * and hiding keeps the window alive.
 */
#include "im/ui/ufrmLumoMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include <pugixml.hpp>

#include "core/ui/QtLoop.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTray.h"
#include "im/ui/uLumoEventAddin.h"
#include "im/ui/uPageButton.h"
#include "im/ui/ufrmSearchSmart.h"

namespace im::ui {

namespace {

// First part of the path of every picture that GetSkinImage looks up.
constexpr const char* kSkinGroup = "TfrmLumoMain";
// The margin of the root layout on each side, so width sums count it twice.
constexpr int kBorderWidth = 2;
constexpr int kDesignWidth = 1020;
constexpr int kDesignHeight = 728;
constexpr int kFuncWidth = 371;
constexpr int kResizeWidth = 12;
constexpr int kResizeButtonHeight = 90;
// A function button without its picture.
constexpr int kMissingButtonHeight = 80;

// A panel painted by a style sheet of its own name.
QFrame* Panel(QWidget* AParent, const char* AName, const char* AStyle) {
    auto* frame = new QFrame(AParent);
    frame->setObjectName(AName);
    frame->setFrameShape(QFrame::NoFrame);
    // The selector carries the object name, so the style paints this frame and not the frames
    // nested in it. A null style leaves the frame unstyled.
    if (AStyle)
        frame->setStyleSheet(QString("QFrame#%1 { %2 }").arg(AName, AStyle));
    return frame;
}

// Top to bottom, the colours as the form gives them (BGR integers, here as #rrggbb).
constexpr const char* kGradBase =
    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eff0f3, stop:1 #b3b8c3);";
constexpr const char* kGradFunc =
    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2a4a60, stop:1 #031324);";
constexpr const char* kGradTitle =
    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5f5f5f, stop:1 #000000);";
constexpr const char* kTransparent = "background: transparent;";

QVBoxLayout* Column(QWidget* AOn, int AMargin = 0) {
    auto* l = new QVBoxLayout(AOn);
    l->setContentsMargins(AMargin, AMargin, AMargin, AMargin);
    l->setSpacing(0);
    return l;
}

// Builds a four-page stack and marks each page with a "lumoPage" property, by which ShowPage finds
// it. A null entry gets an empty placeholder page. The stack becomes the parent of the pages,
// which is why BuildForm may create them without one.
QStackedWidget* Notebook(QWidget* AParent, const char* AName, std::array<QWidget*, 4> APages) {
    auto* nb = new QStackedWidget(AParent);
    nb->setObjectName(AName);
    // The callers' arrays must follow this order, as the property is given by position.
    static constexpr const char* kPages[4] = {"pgInfo", "pgIM", "pgEvent", "pgMe"};
    for (std::size_t i = 0; i < 4; ++i) {
        QWidget* page = APages[i] ? APages[i] : new QWidget(nb);
        if (!APages[i])
            page->setObjectName(kPages[i]);
        page->setProperty("lumoPage", kPages[i]);
        nb->addWidget(page);
    }
    // Page 1 is "pgIM", the function the panel starts with.
    nb->setCurrentIndex(1);
    return nb;
}

// Gives nullopt when the skin has no such picture; BuildFuncButtons then falls back to a fixed
// height.
std::optional<gfx::Bitmap> Picture(const char* AGroup, const char* AName) {
    if (auto image = TfrmLumoMain::GetSkinImage(AGroup, AName))
        return std::move(image->Picture);
    return std::nullopt;
}

// A title picture with its fuchsia keyed out; null when the skin has none.
QPixmap TitlePicture(const char* AName) {
    // The title pictures are shared with the "TIMBaseForm" group, so GetSkinImage with its own
    // prefix is not used here.
    const std::optional<TConfigImage> found = TConfigerData::CreateConfigData().GetConfigImage("TIMBaseForm", AName);
    if (!found)
        return {};
    // A file that cannot be loaded leaves a null pixmap, which is returned without a mask and
    // makes the button paint its glyph.
    QPixmap picture(QString::fromStdString(found->File.string()));
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return picture;
}

// A bitmap button: up, hot and down pictures, a glyph without them.
class TLumoTitleButton : public QToolButton {
public:
    TLumoTitleButton(QWidget* AParent, const char* AName, int AWidth, const char* APicture, const char* AGlyph)
        : QToolButton(AParent) {
        setObjectName(AName);
        setFixedSize(AWidth, 16);
        setAutoRaise(true);
        setText(QString::fromUtf8(AGlyph));
        // The three states differ by suffix: "btnClose" loads "btnClose_up", "btnClose_hot" and
        // "btnClose_down".
        const std::string base = APicture;
        FUp = TitlePicture((base + "_up").c_str());
        FHot = TitlePicture((base + "_hot").c_str());
        FDown = TitlePicture((base + "_down").c_str());
    }

protected:
    void paintEvent(QPaintEvent* AEvent) override {
        // Pressed wins over hovered, and a missing down or hot picture falls through to the next
        // one, at last to the up picture. If the picture chosen is null, the tool button paints
        // itself with its text.
        const QPixmap& picture = isDown() && !FDown.isNull() ? FDown : underMouse() && !FHot.isNull() ? FHot : FUp;
        if (picture.isNull())
            return QToolButton::paintEvent(AEvent);
        QPainter(this).drawPixmap(0, 0, picture);
    }

private:
    QPixmap FUp, FHot, FDown;
};

}  // namespace

// Keeps 10 pixels free on the primary screen. A height of 728 stays 728 when 1040 are available
// and becomes 690 when 700 are. With 10 or fewer available the difference would not be positive,
// so the height is left alone.
int LumoFitHeight(int AClientHeight, bool AOnPrimaryScreen, int APrimaryAvailableHeight) {
    if (!AOnPrimaryScreen || APrimaryAvailableHeight <= 10)
        return AClientHeight;
    return std::min(AClientHeight, APrimaryAvailableHeight - 10);
}

// The names must match those Notebook puts on the pages. Any tag other than the three listed leads
// to "pgInfo".
const char* LumoPageOfTag(int ATag) {
    switch (ATag) {
        case kLumoFuncIM:
            return "pgIM";
        case kLumoFuncEvent:
            return "pgEvent";
        case kLumoFuncMe:
            return "pgMe";
        default:
            return "pgInfo";
    }
}

std::optional<TIMSkinImage> TfrmLumoMain::GetSkinImage(const std::string& AGroup, const std::string& AName) {
    return SkinImage(TConfigerData::CreateConfigData(), {kSkinGroup, AGroup, AName});
}

// --- construction --------------------------------------------------------------------

TfrmLumoMain::TfrmLumoMain(TLumoMainSettings ASettings) : QWidget(nullptr), FSettings(std::move(ASettings)) {
    // An exception thrown by a task posted to FTarget ends here as a log line.
    FTarget.setExceptionHandler([](std::exception_ptr AError) {
        try {
            std::rethrow_exception(AError);
        } catch (const std::exception& e) {
            WriteIMLog(std::string("TfrmLumoMain: ") + e.what());
        } catch (...) {
            WriteIMLog("TfrmLumoMain: unknown exception");
        }
    });
    // The Qt loop can carry the posted tasks only when an application object exists.
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(core::QtLoopHostPost, nullptr);
    // Its own task-bar entry, independent of the terminal's main window.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    setObjectName("TfrmLumoMain");
    // The smart search stays open when the activation comes here.
    SetLumoPanelWindow(this);
    setWindowTitle(QString::fromUtf8("iZelm"));
    QFont font(QString::fromUtf8("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    // The form comes first, since both button strips are placed on its panels. The strips come
    // before the center's callback, since DoSwitchFunc clicks FFuncButonList.
    BuildForm();
    BuildFuncButtons();
    BuildResizeButton();

    TLumoCenterObj& center = TLumoCenterObj::InitInstance();
    // The callback captures this, so the destructor has to take it back.
    center.SetOnSwichFuncEvent([this](TiZelmFuncType AFunc) { DoSwitchFunc(AFunc); });
    FLumoCenter = &center;
    BuildIMPart();
    // Optional: without it FEventAddin and FEventPageButton stay null, and the methods that use
    // them test for that.
    if (FSettings.EventPart)
        BuildEventPart();
    // Besides choosing the IM page, this shows the window if it is not visible yet.
    DoSwitchFunc(fcIM);
    // The layout is applied now, so that the widths stored next are those of the laid-out panel.
    layout()->activate();
    FLeftWidth = FpnlFunc->width();
    // At the design width this is 1020 - 2 * 2 - 371 = 645: the collapse strip's 12 and the detail
    // area. ToggleFuncArea computes the window width from these two stored values.
    FRightWidth = width() - 2 * kBorderWidth - FLeftWidth;
    FResizeDirection = tdrInner;
}

TfrmLumoMain::~TfrmLumoMain() {
    FThread.check();
    // Taken back first, so that no switch request can reach a half-destroyed window.
    if (FLumoCenter)
        TLumoCenterObj::InitInstance().SetOnSwichFuncEvent(nullptr);
    // Set to null after the delete because eventFilter tests the pointer on each resize of
    // pnlMain.
    delete FFuncBackImg;
    FFuncBackImg = nullptr;
    // The tray interface is obtained from the add-in, so the items must be unregistered before the
    // add-in goes.
    if (FIMAddin) {
        UnRegisterTrayItems();
        FIMAddin.reset();
    }
    FEventAddin.reset();
    // The entries are guarded pointers: a frame already deleted with its add-in reads as null
    // here, and deleting null does nothing.
    for (QPointer<QWidget>& frame : FModuleList)
        delete frame.data();
    FModuleList.clear();
    // The strips' windows paint the button lists: they go before them.
    delete FFuncButtonHost;
    delete FResizeButtonHost;
    delete FEventPageButtonHost;
    FLumoCenter = nullptr;
}

// Creates the fixed widgets from top to bottom and left to right, leaving the add-in areas as
// empty panels with a layout. Several panels get this window as event filter, which handles title
// dragging and the size-dependent parts.
void TfrmLumoMain::BuildForm() {
    setStyleSheet("QWidget#TfrmLumoMain { background: #ababab; }");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* root = Column(this, kBorderWidth);

    FpnlBase = Panel(this, "pnlBase", kGradBase);
    FpnlBase->setFixedHeight(16);
    FpnlBase->installEventFilter(this);
    auto* baseRow = new QHBoxLayout(FpnlBase);
    baseRow->setContentsMargins(0, 0, 0, 0);
    baseRow->setSpacing(0);
    baseRow->addStretch(1);
    FbtnRestoreMin = new TLumoTitleButton(FpnlBase, "btnRestoreMin", 26, "btnMin", "–");
    FbtnRestore = new TLumoTitleButton(FpnlBase, "btnRestore", 26, "imgTitle", "□");
    FbtnRestore->setVisible(false);
    FbtnClose = new TLumoTitleButton(FpnlBase, "btnClose", 38, "btnClose", "×");
    baseRow->addWidget(FbtnRestoreMin);
    baseRow->addWidget(FbtnRestore);
    baseRow->addWidget(FbtnClose);
    // The minimise button hides the panel altogether; it comes back through ShowFront, for example
    // from the tray.
    QObject::connect(FbtnRestoreMin, &QToolButton::clicked, this, [this] { HideBack(); });
    QObject::connect(FbtnClose, &QToolButton::clicked, this, [this] { btnCloseClick(); });
    root->addWidget(FpnlBase);

    FpnlMain = Panel(this, "pnlMain", "background: white;");
    FpnlMain->installEventFilter(this);
    auto* mainRow = new QHBoxLayout(FpnlMain);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(0);
    root->addWidget(FpnlMain, 1);

    // The picture lies in no layout: it keeps its own width, and eventFilter stretches its height
    // with pnlMain. Lowering it puts it behind the panels. Without the skin picture the pointer
    // stays null.
    if (auto back = GetSkinImage("func", "img_main_back")) {
        FFuncBackImg = new QLabel(FpnlMain);
        FFuncBackImg->setObjectName("FFuncBackImg");
        FFuncBackImg->setScaledContents(true);
        FFuncBackImg->setPixmap(QPixmap::fromImage(ToQImage(back->Picture)));
        FFuncBackImg->setGeometry(0, 0, back->Width, kDesignHeight);
        FFuncBackImg->lower();
    }

    // The function area.
    FpnlFunc = Panel(FpnlMain, "pnlFunc", kGradFunc);
    FpnlFunc->setFixedWidth(kFuncWidth);
    auto* funcCol = Column(FpnlFunc);
    FpnlFuncTitle = Panel(FpnlFunc, "pnlFuncTitle", kGradTitle);
    FpnlFuncTitle->setFixedHeight(44);
    Column(FpnlFuncTitle);
    funcCol->addWidget(FpnlFuncTitle);
    auto* funcBody = new QWidget(FpnlFunc);
    auto* funcRow = new QHBoxLayout(funcBody);
    funcRow->setContentsMargins(0, 0, 0, 0);
    funcRow->setSpacing(0);
    // The strip's pictures are drawn on this colour.
    FpnlCatalog = Panel(funcBody, "pnlCatalog", "background: #12253a;");
    FpnlCatalog->setFixedWidth(60);
    funcRow->addWidget(FpnlCatalog);
    auto* funcMainHolder = new QWidget(funcBody);
    auto* holderCol = Column(funcMainHolder);
    // Leaves 8 pixels above and 18 below the white panel.
    holderCol->setContentsMargins(0, 8, 0, 18);
    FpnlFuncMain = Panel(funcMainHolder, "pnlFuncMain", "background: white;");
    FpnlFuncMain->installEventFilter(this);
    holderCol->addWidget(FpnlFuncMain);
    funcRow->addWidget(funcMainHolder, 1);
    funcCol->addWidget(funcBody, 1);
    // Created without a parent, like the other page panels; the notebook that receives them
    // becomes their parent.
    FpnlFuncIM = Panel(nullptr, "pgIM", nullptr);
    Column(FpnlFuncIM);
    FpnlEventFrame = Panel(nullptr, "pgEvent", nullptr);
    auto* eventCol = Column(FpnlEventFrame);
    FpcEvent = new QStackedWidget(FpnlEventFrame);
    FpcEvent->setObjectName("pcEvent");
    FtsCalendar = new QWidget(FpcEvent);
    FtsCalendar->setObjectName("tsCalendar");
    FtsCalendar->setWindowTitle(QString::fromUtf8("日程"));
    Column(FtsCalendar);
    FtsAllEvent = new QWidget(FpcEvent);
    FtsAllEvent->setObjectName("tsAllEvent");
    FtsAllEvent->setWindowTitle(QString::fromUtf8("全部事件"));
    Column(FtsAllEvent);
    FpcEvent->addWidget(FtsCalendar);
    FpcEvent->addWidget(FtsAllEvent);
    eventCol->addWidget(FpcEvent, 1);
    // Only the IM and event pages have content here; the two null entries become the placeholders
    // "pgInfo" and "pgMe".
    FnbFuncMain = Notebook(FpnlFuncMain, "nbFuncMain", {nullptr, FpnlFuncIM, FpnlEventFrame, nullptr});
    Column(FpnlFuncMain)->addWidget(FnbFuncMain);
    mainRow->addWidget(FpnlFunc);

    // The collapse strip.
    FpnlResizeLeft = Panel(FpnlMain, "pnlResizeLeft", kGradFunc);
    FpnlResizeLeft->setFixedWidth(kResizeWidth);
    FpnlResizeLeft->installEventFilter(this);
    auto* resizeTop = Panel(FpnlResizeLeft, "pnlResizeTop", kGradTitle);
    resizeTop->setGeometry(0, 0, kResizeWidth, 44);
    mainRow->addWidget(FpnlResizeLeft);

    // The detail area.
    FpnlDetail = Panel(FpnlMain, "pnlDetail", "background: #dce0e4;");
    auto* detailCol = Column(FpnlDetail);
    auto* dtlTitle = Panel(FpnlDetail, "pnlDtlTitle", kGradTitle);
    dtlTitle->setFixedHeight(44);
    FpnlDtlTitleIM = new QLabel;
    FpnlDtlTitleIM->setObjectName("pgIM");
    // Plain text, so that markup in a title would show as typed instead of being rendered.
    FpnlDtlTitleIM->setTextFormat(Qt::PlainText);
    FpnlDtlTitleIM->setAlignment(Qt::AlignCenter);
    FpnlDtlTitleIM->setStyleSheet("QLabel { color: white; background: transparent; }");
    FpnlDtlTitleEvent = Panel(nullptr, "pgEvent", nullptr);
    Column(FpnlDtlTitleEvent);
    FnbDtlTitle = Notebook(dtlTitle, "nbDtlTitle", {nullptr, FpnlDtlTitleIM, FpnlDtlTitleEvent, nullptr});
    Column(dtlTitle)->addWidget(FnbDtlTitle);
    detailCol->addWidget(dtlTitle);
    auto* dtlMain = Panel(FpnlDetail, "pnlDtlMain", kTransparent);
    FpnlDtlMainIM = Panel(nullptr, "pgIM", nullptr);
    Column(FpnlDtlMainIM);
    FpnlDtlMainEvent = Panel(nullptr, "pgEvent", nullptr);
    Column(FpnlDtlMainEvent);
    FnbDtlMain = Notebook(dtlMain, "nbDtlMain", {nullptr, FpnlDtlMainIM, FpnlDtlMainEvent, nullptr});
    Column(dtlMain)->addWidget(FnbDtlMain);
    detailCol->addWidget(dtlMain, 1);
    mainRow->addWidget(FpnlDetail, 1);

    // Centred on the primary screen, never taller than it allows.
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without a screen the fallback is 10 higher than the design, and the window keeps its 728 at
    // y = 5. On a 1920 x 1040 area starting at 0, 0 it lands at x = (1920 - 1020) / 2 = 450 and y
    // = (1040 - 728) / 2 = 156.
    const QRect avail = primary ? primary->availableGeometry() : QRect(0, 0, kDesignWidth, kDesignHeight + 10);
    const int height = LumoFitHeight(kDesignHeight, primary != nullptr, avail.height());
    resize(kDesignWidth, height);
    move(avail.left() + (avail.width() - kDesignWidth) / 2, avail.top() + (avail.height() - height) / 2);
}

// Makes the vertical strip with the IM and event buttons. The pictures are loaded before the host
// is created because their summed height is the height of the host.
void TfrmLumoMain::BuildFuncButtons() {
    FFuncButonList = std::make_unique<TPageToolButton>(tmVert, false, false);
    FFuncButonList->SetDrawSelectArrow(true);
    // The strip lies on the function area's gradient.
    FFuncButonList->SetBackColor(0x3A2512);
    std::vector<TPageButtonInfo> buttons;
    int height = 0;
    // Appends one button and returns its index, which is kept as the id for ClickButton and
    // compared with SelIndex. The two ids therefore depend on the order of the calls below.
    auto add = [&](int ATag, const char* ANormal, const char* AFocus) {
        TPageButtonInfo info;
        info.Tag = ATag;
        info.Event = [this](const void*, int ATagClicked) { DoFuncButtonClick(ATagClicked); };
        info.ImgList[0] = Picture("toolbutton", ANormal);
        // The focus picture serves both remaining states.
        info.ImgList[1] = Picture("toolbutton", AFocus);
        info.ImgList[2] = Picture("toolbutton", AFocus);
        // A missing picture still takes room: with both absent the strip is 80 + 80 = 160 high.
        height += info.ImgList[0] ? info.ImgList[0]->height() : kMissingButtonHeight;
        buttons.push_back(std::move(info));
        return int(buttons.size()) - 1;
    };
    FIMFuncId = add(kLumoFuncIM, "img_person_normal", "img_person_focus");
    FEventFuncId = add(kLumoFuncEvent, "img_event_normal", "img_event_focus");
    FFuncButtonHost = new TIMControlHost(*FFuncButonList, FpnlCatalog);
    FFuncButtonHost->setObjectName("FFuncButonList");
    FFuncButtonHost->setGeometry(0, 60, 60, height);
    FFuncButonList->InitButtons(std::move(buttons));
    FFuncButonList->ChangeButtonDown(FIMFuncId);
}

// The button needs its id before SetResizeImages can update it, so the pictures are set after it
// has been added.
void TfrmLumoMain::BuildResizeButton() {
    FResizeButton = std::make_unique<TPageToolButton>(tmHotl, false, true);
    FResizeButton->SetBackColor(0x3A2512);
    TPageButtonInfo info;
    info.Event = [this](const void*, int) { ToggleFuncArea(); };
    FResizeButtonHost = new TIMControlHost(*FResizeButton, FpnlResizeLeft);
    FResizeButtonHost->setObjectName("FResizeButton");
    FResizeButtonId = FResizeButton->AddAButton(std::move(info));
    SetResizeImages();
    PlaceResizeButton();
}

// Shows the pictures for the current direction: the "resizeright" pair while the function area is
// open, the "resizeleft" pair once it is folded away. ToggleFuncArea must change FResizeDirection
// before calling this.
void TfrmLumoMain::SetResizeImages() {
    const bool inner = FResizeDirection == tdrInner;
    // Starts from a copy of the button's present data, so that the click handler survives the
    // update.
    TPageButtonInfo info = FResizeButton->Button(FResizeButtonId).Info;
    info.ImgList[0] = Picture("resize", inner ? "img_resizeright_normal" : "img_resizeleft_normal");
    info.ImgList[1] = Picture("resize", inner ? "img_resizeright_focus" : "img_resizeleft_focus");
    info.ImgList[2].reset();
    FResizeButton->UpdateButtonInfo(FResizeButtonId, std::move(info));
}

// Centres the button vertically: a strip 708 high puts it at (708 - 90) / 2 = 309. The test is
// needed because the strip's resize events are watched from BuildForm on, before the host exists.
void TfrmLumoMain::PlaceResizeButton() {
    if (FResizeButtonHost)
        FResizeButtonHost->setGeometry(0, (FpnlResizeLeft->height() - kResizeButtonHeight) / 2, kResizeWidth,
                                       kResizeButtonHeight);
}

// Cuts the corners with a radius of 5. A mask does not scale with its widget, so eventFilter calls
// this on each resize.
void TfrmLumoMain::RoundFuncMain() {
    QPainterPath path;
    path.addRoundedRect(QRectF(FpnlFuncMain->rect()), 5, 5);
    FpnlFuncMain->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TfrmLumoMain::BuildIMPart() {
    // The interface and the front check are handed over before any area is built, and Excute runs
    // only when all three areas stand.
    FIMAddin = std::make_unique<TLumoIMAddin>(FSettings.IMMainForm);
    FIMAddin->SetLumoIntf(FLumoCenter);
    FIMAddin->SetCheckMainFrontEvent([this] { return IsIMPageFront(); });
    // Each frame the add-in builds is remembered, so that the destructor can delete those still
    // alive.
    FModuleList.emplace_back(FIMAddin->BuildInfoArea(FpnlFuncTitle));
    FModuleList.emplace_back(FIMAddin->BuildFuncArea(FpnlFuncIM));
    // Falls back to Tahoma when no IM font name is configured.
    QFont font(QString::fromStdString(IMFontName().empty() ? std::string("Tahoma") : IMFontName()));
    font.setPixelSize(16);
    font.setBold(true);
    FpnlDtlTitleIM->setFont(font);
    FpnlDtlTitleIM->setText(QString::fromUtf8("人脉"));
    FModuleList.emplace_back(FIMAddin->BuildDetailArea(FpnlDtlMainIM));
    FIMAddin->Excute();
    RegisterTrayItems();
}

void TfrmLumoMain::BuildEventPart() {
    FEventAddin = std::make_unique<TLumoEventAddin>(this, FLumoCenter);
    // Tab changes reported before BuildEventPageButtons has run are ignored, since
    // DoEventTabChange returns without the page buttons.
    FEventAddin->SetEventTabChange([this](TLumoEventAddin*, std::int32_t AIndex) { DoEventTabChange(AIndex); });
    FModuleList.emplace_back(FEventAddin->BuildEventDtlMain(FpnlDtlMainEvent));
    FModuleList.emplace_back(FEventAddin->BuildEventTitle(FpnlDtlTitleEvent));
    FModuleList.emplace_back(FEventAddin->BuildEventCalendarFunc(FtsCalendar));
    FModuleList.emplace_back(FEventAddin->BuildEventFunc(FtsAllEvent));
    // What the add-in set for the detail and calendar frames' re-navigation.
    QPointer<TfrmEventBrowserFrame> detail = FEventAddin->DtlEventMainFrame();
    QPointer<TfrmEventBrowserFrame> calendar = FEventAddin->FuncEventCalendarFrame();
    // Captures the guarded pointer and not the window: once the frame is gone the call does
    // nothing and the data is freed with its unique_ptr.
    FOnResendNavigateEvent = [detail](const std::shared_ptr<TPagrFrameRef>& AFrame,
                                      std::unique_ptr<TResendNavigationData> AData) {
        if (detail)
            detail->ReNavigate(AFrame, std::move(AData));
    };
    FOnMainNavigateEvent = [calendar](const std::shared_ptr<TPagrFrameRef>& AFrame,
                                      std::unique_ptr<TResendNavigationData> AData) {
        if (calendar)
            calendar->ReNavigate(AFrame, std::move(AData));
    };
    BuildEventPageButtons();
    FEventAddin->InitEventPubCallBack();
}

// Makes the horizontal strip above the event pages, with one button for the calendar and one for
// all events.
void TfrmLumoMain::BuildEventPageButtons() {
    FEventPageButton = std::make_unique<TPageToolButton>(tmHotl, true, true);
    // 5981734 (BGR).
    FEventPageButton->SetBackColor(0x5B4726);
    auto add = [this](int ATag, const char* ANormal, const char* AFocus) {
        TPageButtonInfo info;
        info.Tag = ATag;
        info.Name = ANormal;
        info.ImgList[0] = Picture("pageevent", ANormal);
        info.ImgList[2] = Picture("pageevent", AFocus);
        // The tag picks the page: 0 the calendar, anything else the list of all events.
        info.Event = [this](const void*, int ATagClicked) {
            FpcEvent->setCurrentWidget(ATagClicked == 0 ? FtsCalendar : FtsAllEvent);
        };
        return info;
    };
    std::vector<TPageButtonInfo> buttons;
    buttons.push_back(add(0, "img_schedule_normal", "img_schedule_focus"));
    buttons.push_back(add(1, "img_allevent_normal", "img_allevent_focus"));
    FEventPageButtonHost = new TIMControlHost(*FEventPageButton, FpnlEventFrame);
    FEventPageButtonHost->setObjectName("FEventPageButton");
    FEventPageButtonHost->setFixedHeight(30);
    // Index 0 puts the strip above pcEvent. The cast relies on BuildForm having given this panel
    // its layout through Column.
    static_cast<QVBoxLayout*>(FpnlEventFrame->layout())->insertWidget(0, FEventPageButtonHost);
    FEventPageButton->InitButtons(std::move(buttons));
    // Starts on the calendar page, with the button and the page set in one go.
    FEventPageButton->ClickButton(0);
}

// --- the tray --------------------------------------------------------------------------

void TfrmLumoMain::RegisterTrayItems() {
    // The tray is reached through the IM add-in; without an add-in or a tray interface nothing is
    // registered.
    IIMTrayEvent* tray = FIMAddin ? FIMAddin->GetITrayEventIntf() : nullptr;
    if (!tray)
        return;
    // The returned ids are kept because UnRegisterTrayItems needs them.
    FTrayMenuId[0] = tray->RegistAMenuItem("显示/隐藏主窗体", -1, {}, [this](std::int32_t) { ToggleShowHide(); });
    FTrayMenuId[1] = tray->RegistAMenuItem("退出", -1, {}, [this](std::int32_t) {
        if (FOnFormExit)
            FOnFormExit();
    });
    // The handler sees tray messages of other kinds too and acts only on a left double click,
    // which toggles the panel as the first menu item does.
    FTrayEventId[0] = tray->RegistATrayMessageEvent({true, [this](void*, TIMMessage& AMessage) {
                                                         if (AMessage.LParam == WM_LBUTTONDBLCLK)
                                                             ToggleShowHide();
                                                     }});
}

// The registered handlers capture this, so they must be gone before the window is; the destructor
// calls this while the add-in still lives.
void TfrmLumoMain::UnRegisterTrayItems() {
    IIMTrayEvent* tray = FIMAddin ? FIMAddin->GetITrayEventIntf() : nullptr;
    if (!tray)
        return;
    tray->UnRegistMenu({}, {FTrayMenuId[0], FTrayMenuId[1]});
    tray->UnRegistTrayMessageEvent({FTrayEventId[0]});
}

// A minimised window can still count as visible, so both are tested: only a panel really on screen
// is hidden, any other is brought forward.
void TfrmLumoMain::ToggleShowHide() {
    FThread.check();
    if (isVisible() && !(windowState() & Qt::WindowMinimized))
        HideBack();
    else
        ShowFront();
}

// --- showing and hiding ------------------------------------------------------------------

bool TfrmLumoMain::IsCovered() const { return !isVisible() || (windowState() & Qt::WindowMinimized); }

void TfrmLumoMain::ShowFront() {
    FThread.check();
    // A panel put away by HideBack is hidden and also flagged as minimised. Clearing the flag does
    // not make a hidden window visible, hence the show after it.
    if (windowState() & Qt::WindowMinimized) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
    } else if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    // Asked only after the panel has been raised and activated.
    if (FIMAddin)
        FIMAddin->CheckModalForm();
}

void TfrmLumoMain::HideBack() {
    FThread.check();
    // Hidden first: the minimised state is then only kept for ShowFront, and
    // the desktop gets no iconify request that could land after the next show.
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
}

// The IM add-in decides; without one nothing stands against leaving.
bool TfrmLumoMain::TryExit() { return FIMAddin ? FIMAddin->CheckExit() : true; }

// Asks the owner to exit and closes nothing itself; without a callback the click has no effect.
void TfrmLumoMain::btnCloseClick() {
    if (FOnFormExit)
        FOnFormExit();
}

void TfrmLumoMain::closeEvent(QCloseEvent* AEvent) {
    // The displayer decides whether the panel goes: a close is only the request.
    AEvent->ignore();
    // A close request from the window system thus takes the same way as the close button.
    btnCloseClick();
}

// --- functions and pages -------------------------------------------------------------------

void TfrmLumoMain::ShowPage(const char* APage) {
    // Looks the page up by its property in each notebook, so title, function and detail areas
    // change together. A name found nowhere leaves them as they are.
    for (QStackedWidget* nb : {FnbFuncMain, FnbDtlTitle, FnbDtlMain})
        for (int i = 0; i < nb->count(); ++i)
            if (nb->widget(i)->property("lumoPage").toString() == QLatin1String(APage))
                nb->setCurrentIndex(i);
}

// Reading one notebook is enough, as ShowPage turns all three.
std::string TfrmLumoMain::CurrentPage() const {
    return FnbFuncMain->currentWidget()->property("lumoPage").toString().toStdString();
}

// Runs as the event of the function buttons. The tag kLumoFuncEvent, for example, becomes
// "pgEvent"; the IM add-in is told only for its own tag, after its page has been turned up.
void TfrmLumoMain::DoFuncButtonClick(int ATag) {
    FThread.check();
    ShowPage(LumoPageOfTag(ATag));
    if (ATag == kLumoFuncIM && FIMAddin)
        FIMAddin->DoActive();
}

// Brings the panel back if it is hidden or minimised, then clicks the button of the function. A
// panel already on screen is not raised, and a function other than these two changes no page.
void TfrmLumoMain::DoSwitchFunc(TiZelmFuncType AFunc) {
    FThread.check();
    if (windowState() & Qt::WindowMinimized) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    } else if (IsCovered()) {
        show();
        raise();
        activateWindow();
    }
    // Clicking the button instead of calling ShowPage keeps the strip's selection in step, which
    // IsIMPageFront reads.
    if (AFunc == fcIM)
        FFuncButonList->ClickButton(FIMFuncId);
    else if (AFunc == fcEvent)
        FFuncButonList->ClickButton(FEventFuncId);
}

void TfrmLumoMain::DoEventTabChange(std::int32_t AIndex) {
    if (!FEventPageButton)
        return;
    // The event function comes forward first, whatever the index is; the page inside it changes
    // only for 0 or 1, which are the positions of the two page buttons.
    FFuncButonList->ClickButton(FEventFuncId);
    if (AIndex == 0 || AIndex == 1)
        FEventPageButton->ClickButton(AIndex);
}

// Answers the IM add-in's front check. The result is true even when another window covers the
// panel or has the focus; only another function, a hidden or a minimised panel gives false.
bool TfrmLumoMain::IsIMPageFront() {
    if (FFuncButonList->SelIndex() != FIMFuncId || IsCovered())
        return false;
    // In front of the user unless another window has the focus: the task-bar entry flashes.
    if (!isActiveWindow())
        QApplication::alert(this);
    return true;
}

// Folds the function area away or brings it back while the right edge stays put. Open at x = 450
// and 1020 wide, the window goes to x = 450 + 371 = 821 and a width of 4 + 645 = 649, so the right
// edge is 1470 both times. Unfolding reverses the sums.
void TfrmLumoMain::ToggleFuncArea() {
    FThread.check();
    // Painting is held back so that the steps in between do not show.
    setUpdatesEnabled(false);
    const QRect g = geometry();
    if (FResizeDirection == tdrInner) {
        // Hidden before the window narrows, and shown again below only after it has widened,
        // because the panel has a fixed width that the narrow window has no room for.
        FpnlFunc->hide();
        setGeometry(g.x() + FLeftWidth, g.y(), 2 * kBorderWidth + FRightWidth, g.height());
        FResizeDirection = tdrOuter;
    } else {
        setGeometry(g.x() - FLeftWidth, g.y(), FLeftWidth + FRightWidth + 2 * kBorderWidth, g.height());
        FpnlFunc->show();
        FResizeDirection = tdrInner;
    }
    SetResizeImages();
    setUpdatesEnabled(true);
}

// --- messages ------------------------------------------------------------------------------

void TfrmLumoMain::PostResendNavigate(TLumoNavAction ADirection, std::shared_ptr<TPagrFrameRef> AFrame,
                                      std::unique_ptr<TResendNavigationData> AData) {
    // The task owns the frame reference and the data until it runs, and is mutable so that the
    // data can be moved on. If the handler for the direction is not set, the data is freed with
    // the task.
    FTarget.post([this, ADirection, frame = std::move(AFrame), data = std::move(AData)]() mutable {
        if (ADirection == TLumoNavAction::PostRight) {
            // 11067: the detail frame.
            if (FOnResendNavigateEvent)
                FOnResendNavigateEvent(frame, std::move(data));
        } else if (ADirection == TLumoNavAction::PostLeft && FOnMainNavigateEvent) {
            // 11068: the calendar page comes forward first.
            DoEventTabChange(0);
            FOnMainNavigateEvent(frame, std::move(data));
        }
    });
}

void TfrmLumoMain::PostEventRiser(std::unique_ptr<TScheduleRiserStruct> AData) {
    FTarget.post([this, data = std::move(AData)]() mutable {
        // Tested when the task runs, not when it is posted, since the add-in may be absent by
        // then.
        if (FEventAddin)
            FEventAddin->ShowEventRiser(std::move(data));
    });
}

void TfrmLumoMain::PostOfflineEvents(std::unique_ptr<TMQSEventMsgReturn> AData) {
    FTarget.post([this, data = std::move(AData)]() mutable {
        // Without an add-in or without data the message is dropped.
        if (FEventAddin && data)
            FEventAddin->ShowOfflineEvents(std::move(data));
    });
}

// --- window events -------------------------------------------------------------------------

void TfrmLumoMain::moveEvent(QMoveEvent* AEvent) {
    // The window outlives the add-in: it exists before BuildIMPart and after the destructor has
    // reset the pointer.
    if (FIMAddin)
        FIMAddin->DoMainFormMove();
    QWidget::moveEvent(AEvent);
}

bool TfrmLumoMain::event(QEvent* AEvent) {
    // The add-in gets the window that is active now; this is null when the focus went to another
    // application.
    if (AEvent->type() == QEvent::WindowDeactivate && FIMAddin)
        FIMAddin->InformActiveMsg(QApplication::activeWindow());
    return QWidget::event(AEvent);
}

bool TfrmLumoMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // With no system frame, pressing the left button on the title panel starts the move. It needs
    // the native window handle and is not offered while maximised.
    if (AWatched == FpnlBase && AEvent->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(AEvent);
        if (e->button() == Qt::LeftButton && !(windowState() & Qt::WindowMaximized) && windowHandle())
            windowHandle()->startSystemMove();
    } else if (AEvent->type() == QEvent::Resize) {
        // These parts are set by hand and not by a layout, so they must follow each resize of the
        // panel they depend on.
        if (AWatched == FpnlFuncMain)
            RoundFuncMain();
        else if (AWatched == FpnlResizeLeft)
            PlaceResizeButton();
        else if (AWatched == FpnlMain && FFuncBackImg)
            FFuncBackImg->resize(FFuncBackImg->width(), FpnlMain->height());
    }
    // Watched events are passed on, so the panels still handle them themselves.
    return QWidget::eventFilter(AWatched, AEvent);
}

// --- registration ------------------------------------------------------------------------

void RegisterLumoMainForm() {
    // Only a factory is registered: no window is built until it is called, and each call makes a
    // new form with default settings.
    TIMFormManager::Instance().SetLumoMainFormFactory([]() -> std::unique_ptr<ILumoMainForm> {
        auto form = std::make_unique<TfrmLumoMain>();
        return form;
    });
}

}  // namespace im::ui
