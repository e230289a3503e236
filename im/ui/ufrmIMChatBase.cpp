/*
 * Builds the chat window and runs it: text typed in the editor is encoded, shown in the view, and
 * handed out through callbacks such as OnSendChatMsg and OnSendPicture, while incoming messages
 * pass a filter and land in the same view. Font controls feed one ApplyFont step that updates the
 * editor and the stored options. Transfers and history go to side tabs when the chat is a window
 * of its own and to popped-up panels when it sits in place. Callbacks may free the form, so the
 * send and close paths watch it with a QPointer. The handle and reference classes at the end let a
 * chat manager call the form and turn those calls into nothing once the window is gone.
 */
#include "im/ui/ufrmIMChatBase.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/OutsideText.h"
#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/common/uZrIMLog.h"
#include "im/data/uIMEmote.h"
#include "im/ui/IMControl.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/ui/ufrmIMMsgLog.h"
#include "platform/text/Text.h"

namespace im::ui {

namespace {

QString chatText(const char* s) { return QString::fromUtf8(s); }

// The low byte is red and the third is blue, the reverse of the usual 0xRRGGBB: 16181190 is
// 0xF6E7C6 and gives red 198, green 231, blue 246.
QColor colourOf(std::uint32_t ABgr) { return QColor(ABgr & 0xFF, (ABgr >> 8) & 0xFF, (ABgr >> 16) & 0xFF); }

QWidget* panel(QWidget* AParent, std::uint32_t ABgr) {
    auto* w = new QWidget(AParent);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colourOf(ABgr));
    w->setPalette(pal);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // panel would show its parent through.
    w->setAutoFillBackground(true);
    return w;
}

// Returns a null icon when the skin has no picture at the path; the constructor tests for that and
// puts text on the button instead.
QIcon skinIcon(const TConfigerData& ADocument, std::initializer_list<std::string_view> APath) {
    if (std::optional<gfx::Bitmap> b = SkinPicture(ADocument, APath))
        return QIcon(QPixmap::fromImage(ToQImage(*b)));
    return {};
}

// The box of a link loss: one for all chats, freed with the chat it sits on.
QPointer<QMessageBox>& LinkLostBox() {
    // The QPointer turns null by itself when the box is deleted, so a plain null test tells
    // whether a box is up, even after its chat has gone.
    static QPointer<QMessageBox> box;
    return box;
}

// The position in this table is what counts, not the point size: 14 pt is index 2, stored as 2 in
// the FontSize option and given to the editor as size 3. Reordering or inserting entries changes
// the meaning of sizes already stored.
constexpr int kFontSizes[] = {10, 12, 14, 18, 24, 36};
constexpr std::uint32_t kTypedBack = 16316664;  // 0xF8F8F8
// The transfer list in place: popped up at (300, 100), 270 wide.
constexpr int kTransferListX = 300, kTransferListY = 100, kTransferListWidth = 270;

// An own picture of a sent message put into the temporary folder under its
// tag, the name it travels by: a bitmap copied byte for byte, any other
// picture decoded and written as a JPEG of quality 100. Nullopt when it
// could not be.
std::optional<std::string> PutPictureInTemp(const std::filesystem::path& AFile, const std::string& ATag) {
    std::error_code ec;
    // The error is not looked at here: if the folder cannot be made, the copy or the JPEG write
    // below fails and gives the nullopt.
    std::filesystem::create_directories(IMTempDir(), ec);
    if (platform::text::asciiLower(AFile.extension().string()) == ".bmp") {
        // The extension keeps its own case, only the comparison is lowered: tag T and a file a.BMP
        // give T.BMP.
        const std::string name = ATag + AFile.extension().string();
        std::filesystem::copy_file(AFile, IMTempDir() / name, std::filesystem::copy_options::overwrite_existing, ec);
        return ec ? std::nullopt : std::optional<std::string>(name);
    }
    const QImage picture(QString::fromStdString(AFile.string()));
    const std::string name = ATag + ".jpg";
    // A file that cannot be read or decoded gives a null image, and nothing is written for it.
    if (picture.isNull() || !SaveBitmapAsJpeg(picture, IMTempDir() / name))
        return std::nullopt;
    return name;
}

}  // namespace

// AName serves both as the button's name and as the last step of the skin path, so a button gets
// its picture just by being named like one.
TPageButtonInfo ChatStripButton(const char* AName, const char* AHint, bool AToggle, TPageButtonClickEvent AEvent) {
    TPageButtonInfo b;
    b.Hint = AHint;
    b.Name = AName;
    b.IsDownOnCheck = AToggle;
    b.Event = std::move(AEvent);
    b.ImgList[0] = SkinPicture(TConfigerData::CreateConfigData(), {"TIMChatBaseForm", "toolbutton", AName});
    // With no picture in the skin the hint becomes the caption, so the button can still be
    // recognised.
    if (!b.ImgList[0])
        b.Caption = AHint;
    return b;
}

// The order of the steps matters: the font bar is built before it is put into a layout, the
// filters go on after the editor and view exist, and the font setting is loaded last, when the
// controls it fills are there.
TIMChatBaseForm::TIMChatBaseForm(const TChatInfo& AChatInfo, QWidget* AParent, TChatWndMode AChatMode)
    : TIMBaseForm(AParent), FChatInfo(AChatInfo), FChatMode(AChatMode) {
    const TConfigerData& skin = TConfigerData::CreateConfigData();
    SetTitle(FChatInfo.ChatName);
    setWindowTitle(QString::fromStdString(FChatInfo.ChatName));
    QWidget* body = pnlMain();
    setMinimumSize(kMinChatWidth, kMinChatWidth);

    // The header: portrait, name, signature, the kinds' tools and close.
    QWidget* toolBar = panel(body, 16181190);
    toolBar->setFixedHeight(122);
    // The host is a widget that paints a control held as a member of this form; the destructor
    // deletes it by hand for that reason.
    FHeaderHost = new TIMControlHost(FIMChatToolInfo, toolBar);
    auto* toolBarLayout = new QVBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->addWidget(FHeaderHost);
    FIMChatToolInfo.InitInfomation({FChatInfo.ChatName, FChatInfo.ChatSign, std::nullopt, 0});
    FIMChatToolInfo.RegistCloseButton("img_close", "关闭", [this](const void*, int) { CloseChat(); });

    // The conversation, the font bar, the tool strip over the editor.
    FView = new TIMMsgDisplay(this);
    // Creates FFontBar, which the upper layout takes in further down; called later, it would add a
    // null widget there.
    BuildFontBar();
    QWidget* writer = panel(this, 0xFFFFFF);
    auto* writerLayout = new QVBoxLayout(writer);
    writerLayout->setContentsMargins(0, 0, 0, 0);
    writerLayout->setSpacing(0);
    FToolHost = new TIMControlHost(FToolButonList, writer);
    FToolHost->setFixedHeight(30);
    FToolButonList.SetDistance(10);
    FToolButonList.SetEdgeTop(5);
    FToolButonList.SetEdgeLeft(20);
    FToolButonList.SetBackColor(kTypedBack);
    FToolButonList.SetBackImg(SkinPicture(skin, {"TIMChatBaseForm", "toolbutton", "img_background"}));
    FEditor = new TIMMsgEditor(writer);
    writerLayout->addWidget(FToolHost);
    writerLayout->addWidget(FEditor, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QWidget(split);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(FView, 1);
    upperLayout->addWidget(FFontBar);
    split->addWidget(upper);
    split->addWidget(writer);
    split->setSizes({260, 187});
    split->setHandleWidth(1);

    // The side pane, closed at start.
    FPnlInfo = panel(this, 14999516);
    FPnlInfo->setFixedWidth(kSidePaneWidth);
    auto* infoLayout = new QVBoxLayout(FPnlInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    FPgeInfo = new QTabWidget(FPnlInfo);
    infoLayout->addWidget(FPgeInfo);
    FPnlInfo->hide();

    // The send strip: state text, close and send.
    QWidget* sender = panel(this, 14999516);
    sender->setFixedHeight(28);
    auto* strip = new QHBoxLayout(sender);
    strip->setContentsMargins(6, 2, 6, 2);
    FFriendState = new QLabel(sender);
    FClose = new QPushButton(sender);
    FClose->setObjectName("btnChatClose");
    FSend = new QPushButton(sender);
    FSend->setObjectName("btnChatSend");
    // Both buttons take the same path: with a skin picture they are flat, and the text moves to
    // the tooltip and the accessible name; without one the text is the button's face.
    for (auto [button, name, text] :
         {std::tuple{FClose, "img_chat_close_normal", "关闭"}, std::tuple{FSend, "img_chat_send_focus", "发送"}}) {
        const QIcon icon = skinIcon(skin, {"chatbutton", name});
        if (icon.isNull()) {
            button->setText(chatText(text));
        } else {
            button->setIcon(icon);
            // Uses the icon's own first size; 69 by 22 only stands in when the icon reports none.
            button->setIconSize(icon.availableSizes().value(0, QSize(69, 22)));
            button->setFlat(true);
            button->setToolTip(core::ui::PlainToolTip(chatText(text)));
            button->setAccessibleName(chatText(text));
        }
    }
    strip->addWidget(FFriendState, 1);
    strip->addWidget(FClose);
    strip->addWidget(FSend);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(split, 1);
    middle->addWidget(FPnlInfo);
    auto* all = new QVBoxLayout(body);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(toolBar);
    all->addLayout(middle, 1);
    all->addWidget(sender);

    BuildShortcuts();
    FEditor->installEventFilter(this);
    // Drag and drop events reach the viewport rather than the editor itself, so both are watched.
    // Key presses are handled on the editor and the view only.
    FEditor->viewport()->installEventFilter(this);
    FEditor->setAcceptDrops(true);
    FView->installEventFilter(this);
    connect(FSend, &QPushButton::clicked, this, [this] { DoSendMsg(); });
    connect(FClose, &QPushButton::clicked, this, [this] { CloseChat(); });
    // The link check below reads this list at the time of the click, so folders added later
    // through AddReceiveFolder count as well.
    ReceiveFolders = {IMReceiveDir()};
    // A replaceable callback, and it may be emptied: the link check tests it before the call.
    OpenFolder = [](const std::filesystem::path& AFolder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AFolder.string())));
    };
    // This client's links are handled here, never navigated; received
    // texts hold none (the filter keeps only web links).
    FView->Set_URLCheckEvent([this](const QString& AUrl) {
        const std::string url = AUrl.toStdString();
        // False leaves the link to the view. An own link is answered with true even when it names
        // none of the receive folders; then it is swallowed and nothing opens.
        if (!IsOwnLink(url))
            return false;
        if (const std::optional<std::filesystem::path> folder = OwnFolderLink(url, ReceiveFolders);
            folder && OpenFolder)
            OpenFolder(*folder);
        return true;
    });
    // A steady clock, so a change of the system time cannot upset the test for sending too fast.
    // The values are only good for differences, not as a time of day.
    Now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };

    SetChatMode(FChatMode);
    resize(630, 597);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // ChatCount picks the step in the cascade, so chats opened one after another do not cover
        // each other exactly. The place is relative to the screen, hence the screen's own left and
        // top are added.
        const ChatPlace at = CascadePlace(FChatInfo.ChatCount, s.width(), s.height(), width(), height());
        move(s.left() + at.left, s.top() + at.top);
    }

    FHistoryTimer.setSingleShot(true);
    FHistoryTimer.setInterval(TMsgLogDisplayer::kAnswerWaitMs);
    // Runs out when a history query gets no answer in time. FMsgLog starts and stops the timer
    // through OnTimerSwitch, and it does not exist before the history is first opened.
    connect(&FHistoryTimer, &QTimer::timeout, this, [this] {
        if (FMsgLog)
            FMsgLog->TimerFired();
    });

    QStringList families = QFontDatabase::families();
    std::vector<std::string> fonts;
    for (const QString& f : families)
        fonts.push_back(f.toStdString());
    LoadFontSetting(std::move(fonts));
    RegistFontButtons();
    // The view and the input share the typed text's background.
    for (QWidget* w : {static_cast<QWidget*>(FView), static_cast<QWidget*>(FEditor)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, colourOf(kTypedBack));
        w->setPalette(pal);
    }
}

TIMChatBaseForm::~TIMChatBaseForm() {
    // The hosts paint controls held as members: they go before the members do.
    if (FPopupPanel) {
        // Closing the panel normally posts a call to Enter; the callback is emptied first so that
        // closing does not reach back into a form that is being destroyed.
        FPopupPanel->OnClose = nullptr;
        FPopupPanel->Close();
    }
    FPopupPanel.reset();  // with the picker's host inside
    // Already null when the panel took its content with it, and then the delete does nothing;
    // otherwise the host is freed here, before the FEmotions it paints.
    delete FEmotionsHost.data();
    delete FHeaderHost;
    delete FToolHost;
    // The log was built on the displayer, so it goes first.
    FMsgLog.reset();
    FMsgLogDisplayer.reset();
}

// Each key runs a member function given as a pointer, so a new shortcut is one more line at the
// end.
void TIMChatBaseForm::BuildShortcuts() {
    // The window's keys, wherever its focus is (the input, the view, the
    // font bar, the tool strip, a transfer's frame); none while the
    // emoticon picker, a window of its own, is up.
    auto key = [this](const QKeySequence& AKey, void (TIMChatBaseForm::*AAction)()) {
        auto* shortcut = new QShortcut(AKey, this);
        // The shortcut fires only while the focus is on this form or inside it, so with several
        // chats in one window Escape closes just the one in use.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, AAction] {
            if (!EmoticonsOpen())
                (this->*AAction)();
        });
    };
    key(QKeySequence(Qt::Key_Escape), &TIMChatBaseForm::CloseChat);
    key(QKeySequence(Qt::ALT | Qt::Key_C), &TIMChatBaseForm::CloseChat);
    key(QKeySequence(Qt::ALT | Qt::Key_S), &TIMChatBaseForm::DoSendMsg);
}

void TIMChatBaseForm::AddReceiveFolder(const std::filesystem::path& AFolder) {
    // An empty path and a folder already listed are ignored; paths are compared as written, so two
    // spellings of one folder count as two.
    if (AFolder.empty() || std::find(ReceiveFolders.begin(), ReceiveFolders.end(), AFolder) != ReceiveFolders.end())
        return;
    ReceiveFolders.push_back(AFolder);
}

void TIMChatBaseForm::BuildFontBar() {
    FFontBar = panel(this, 14671839);
    FFontBar->setFixedHeight(28);
    auto* bar = new QHBoxLayout(FFontBar);
    bar->setContentsMargins(4, 2, 4, 2);
    FFontName = new QComboBox(FFontBar);
    FFontName->setMinimumWidth(140);
    FFontSize = new QComboBox(FFontBar);
    // The sizes go in before the signals are connected, so filling the box triggers nothing.
    for (int pt : kFontSizes)
        FFontSize->addItem(QString::number(pt) + " pt");
    auto toggle = [this](const char* AText, const char* AHint) {
        auto* b = new QToolButton(FFontBar);
        b->setText(chatText(AText));
        b->setToolTip(core::ui::PlainToolTip(chatText(AHint)));
        b->setCheckable(true);
        // Every control of the bar only asks for an update; the values are read from the controls
        // together in ApplyFont.
        connect(b, &QToolButton::toggled, this, [this] { PostApplyFont(); });
        return b;
    };
    FBold = toggle("B", "加粗");
    FItalic = toggle("I", "斜体");
    FUnder = toggle("U", "下划线");
    FFontColorButton = new QToolButton(FFontBar);
    FFontColorButton->setText(chatText("A"));
    FFontColorButton->setToolTip(chatText("字体颜色"));
    // The window may close while the colour is chosen (its group goes, the
    // log-off closes the chats): the dialog is its child and answers through
    // it, so it goes with the window instead of returning into a freed one.
    connect(FFontColorButton, &QToolButton::clicked, this, [this] {
        auto* dialog = new QColorDialog(colourOf(FFontColor), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& c) {
            if (!c.isValid())
                return;
            // Packs the colour the way colourOf unpacks it, red lowest: red 255, green 128, blue 0
            // becomes 0x0080FF, which is 33023.
            FFontColor = std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
            PostApplyFont();
        });
        dialog->open();
    });
    connect(FFontName, &QComboBox::currentIndexChanged, this, [this] { PostApplyFont(); });
    connect(FFontSize, &QComboBox::currentIndexChanged, this, [this] { PostApplyFont(); });
    bar->addWidget(FFontName);
    bar->addWidget(FFontSize);
    bar->addWidget(FBold);
    bar->addWidget(FItalic);
    bar->addWidget(FUnder);
    bar->addWidget(FFontColorButton);
    bar->addStretch();
    FFontBar->hide();
}

// Fills the font bar from the stored options. The font is stored as its index in the sorted list,
// not by name, so the list must be sorted before the index is looked up.
void TIMChatBaseForm::LoadFontSetting(std::vector<std::string> AFonts) {
    FThread.check();
    TIMSetOption& o = TIMSetOption::CreateIMSetOption();
    std::sort(AFonts.begin(), AFonts.end());
    // While this is set, the signals of the controls filled below are ignored by PostApplyFont,
    // and ApplyFont stores nothing; otherwise half-loaded values would overwrite the options.
    FLoadingFont = true;
    FFontName->clear();
    for (const std::string& f : AFonts)
        FFontName->addItem(QString::fromStdString(f));
    bool store = false;
    // Sets store when the chosen index has to replace the stored one; it is then written back
    // here, since ApplyFont will not do so during the load.
    const int index = ChooseFontIndex(AFonts, o.GetIntOption("FontName"), store);
    FFontName->setCurrentIndex(index);
    if (store)
        o.SetIntOption("FontName", index);
    // A stored index out of range is pulled to the nearest end: with the six sizes, 9 becomes 5
    // and -1 becomes 0.
    FFontSize->setCurrentIndex(std::clamp(o.GetIntOption("FontSize"), 0, FFontSize->count() - 1));
    FBold->setChecked(o.GetBooleanOption("FontBold"));
    FItalic->setChecked(o.GetBooleanOption("FontItalic"));
    FUnder->setChecked(o.GetBooleanOption("FontUnderLine"));
    FFontColor = std::uint32_t(o.GetIntOption("FontForeColor"));
    // Called directly rather than posted: the editor gets the loaded font at once, and
    // FLoadingFont, still set, keeps it from being stored again.
    ApplyFont();
    FLoadingFont = false;
}

// Gathers changes: the first one queues an ApplyFont and those that follow before it runs are
// covered by it, as it reads all controls afresh. With the form as context, the queued call is
// dropped if the form is destroyed first.
void TIMChatBaseForm::PostApplyFont() {
    if (FLoadingFont || FApplyPending)
        return;
    FApplyPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change made while the font is being applied queues a
            // new round instead of being lost.
            FApplyPending = false;
            ApplyFont();
        },
        Qt::QueuedConnection);
}

void TIMChatBaseForm::ApplyFont() {
    FThread.check();
    FFont.Font_Face = FFontName->currentText().toStdString();
    // The editor counts sizes from 1 and the box from 0: 10 pt at index 0 is size 1, 36 pt at
    // index 5 is size 6.
    FFont.Font_Size = FFontSize->currentIndex() + 1;
    FFont.Font_Bold = FBold->isChecked();
    FFont.Font_Italic = FItalic->isChecked();
    FFont.Font_Under = FUnder->isChecked();
    FFont.Font_Color = FFontColor;
    // The typed text's background stays the view's, whatever was stored.
    FFont.Font_BKColor = kTypedBack;
    // With no font in the list the face is empty, and the editor keeps the one it has.
    if (!FFont.Font_Face.empty())
        FEditor->Set_FontName(QString::fromStdString(FFont.Font_Face));
    FEditor->Set_FontSize(FFont.Font_Size);
    FEditor->Set_Bold(FFont.Font_Bold);
    FEditor->Set_Italic(FFont.Font_Italic);
    FEditor->Set_UnderLine(FFont.Font_Under);
    FEditor->Set_ForeColor(FFont.Font_Color);
    FEditor->Set_BackColor(FFont.Font_BKColor);
    if (FLoadingFont)
        return;
    TIMSetOption& o = TIMSetOption::CreateIMSetOption();
    // An index of -1 means nothing is selected; it is not stored, so the former choice stays.
    if (FFontName->currentIndex() >= 0)
        o.SetIntOption("FontName", FFontName->currentIndex());
    o.SetIntOption("FontSize", FFontSize->currentIndex());
    o.SetBooleanOption("FontBold", FFont.Font_Bold);
    o.SetBooleanOption("FontItalic", FFont.Font_Italic);
    o.SetBooleanOption("FontUnderLine", FFont.Font_Under);
    o.SetIntOption("FontForeColor", int(FFont.Font_Color));
}

void TIMChatBaseForm::RegistFontButtons() {
    // The flag makes the font button stay down while its bar is open; the emoticon button only
    // opens a popup and is passed false.
    FToolButonList.AddAButton(ChatStripButton("img_font", "字体", true, [this](const void*, int) { ToggleFontBar(); }));
    FToolButonList.AddAButton(
        ChatStripButton("img_emotion", "表情", false, [this](const void*, int) { ShowEmoticons(); }));
}

void TIMChatBaseForm::ToggleFontBar() {
    FThread.check();
    // Asks isHidden, not isVisible: the latter is also false while the whole window is not shown,
    // and the toggle would then open a bar that is already open.
    FFontBar->setVisible(FFontBar->isHidden());
}

bool TIMChatBaseForm::EmoticonsOpen() const { return FPopupPanel && FPopupPanel->Active(); }

// The picker is built on first use and kept; later calls only pop it up again over the tool strip.
// Its emoticon list is loaded before the form that shows it is created.
void TIMChatBaseForm::ShowEmoticons() {
    FThread.check();
    if (!FPopupPanel) {
        LoadEmoticonList();
        FEmotions = std::make_unique<TIMEmotionsForm>();
        FEmotionsHost = new TIMControlHost(*FEmotions);
        // An empty list could give a picker with no size, so each side is at least 40.
        FEmotionsHost->setFixedSize(std::max(FEmotions->PnlWidth(), 40), std::max(FEmotions->PnlHeight(), 40));
        FPopupPanel = std::make_unique<TPopupPanel>(this);
        FPopupPanel->SetContent(FEmotionsHost);
        FEmotions->OnSelectedEmoticon = [this](const TIMEmoticon& AEmoticon, IIMChatForm*&) {
            InsertEmoticon(AEmoticon.FileName());
        };
        FEmotions->OnHideEmote = [this] { FPopupPanel->Close(); };
        FPopupPanel->OnClose = [this](bool) {
            // The window comes forward with the focus in the input (3032).
            QMetaObject::invokeMethod(
                this, [this] { Enter(); }, Qt::QueuedConnection);
        };
    }
    FPopupPanel->Popup(FToolHost, 20, -1);
}

void TIMChatBaseForm::InsertEmoticon(const std::string& AFileName) {
    FThread.check();
    // Only the last part of the name is used and the folder is fixed: pics/smile.gif becomes
    // smile.gif in the emotion folder.
    const std::filesystem::path file = IMEmotionDir() / std::filesystem::path(AFileName).filename();
    FEditor->InsertImage(QString::fromStdString(file.string()));
}

// Brings the window forward and puts the focus into the input, at once if it can take it, else by
// retrying every 50 ms.
void TIMChatBaseForm::Enter() {
    FThread.check();
    activateWindow();
    raise();
    if (FEditor->isVisible() && FEditor->isEnabled()) {
        FEditor->setFocus();
        return;
    }
    // The input cannot take the focus yet (the window is still being shown):
    // try again from the event loop, a bounded number of times.
    auto tries = std::make_shared<int>(0);
    // Each pending timer holds the attempt; the attempt itself holds no
    // reference to itself (the timer's context drops it with the form).
    auto retry = std::make_shared<std::function<void()>>();
    *retry = [this, tries, weak = std::weak_ptr<std::function<void()>>(retry)] {
        const std::shared_ptr<std::function<void()>> again = weak.lock();
        if (FEditor->isVisible() && FEditor->isEnabled()) {
            FEditor->setFocus();
        } else if (++*tries > 500) {
            WriteIMLog("Enter.SetFocous Fail");
        } else if (again) {
            QTimer::singleShot(50, this, [again] { (*again)(); });
        }
    };
    QTimer::singleShot(50, this, [retry] { (*retry)(); });
}

void TIMChatBaseForm::ShowNotice(const std::string& AText) {
    FThread.check();
    FView->InsertAText(ChatNoticeLine(AText), false);
}

void TIMChatBaseForm::SendPicture(const std::filesystem::path& AFile, const std::string& AName) {
    if (OnSendPicture)
        OnSendPicture(AFile, AName);
}

// Tells whether the data holds at least one existing local file; folders and web addresses do not
// count. With ADrop false it only answers, which is what a drag entering the input needs; with
// true it also passes on each file.
bool TIMChatBaseForm::DropFiles(const QMimeData* AMime, bool ADrop) {
    FThread.check();
    std::vector<std::filesystem::path> files;
    if (AMime && AMime->hasUrls())
        for (const QUrl& url : AMime->urls())
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
                files.emplace_back(url.toLocalFile().toStdString());
    if (ADrop)
        for (const std::filesystem::path& f : files)
            DropAFile(f);
    return !files.empty();
}

void TIMChatBaseForm::DropAFile(const std::filesystem::path& AFile) {
    if (OnDropFile)
        OnDropFile(AFile);
}

// Checks, shows and sends the typed text. An empty text or one sent too soon only brings a notice;
// otherwise the text is shown first, then its pictures go out, then the message itself.
void TIMChatBaseForm::DoSendMsg() {
    FThread.check();
    std::unique_ptr<TIMChatEncoder> encoder = FEditor->CreateAEncoder();
    encoder->SetSeting({GetNeedImage()});
    std::string reason;
    if (encoder->IsTextEmpty(reason)) {
        ShowNotice(reason);
    } else if (FLastTalkStruct.IsSendTooFast(Now())) {
        ShowNotice("[发送太快，请休息一下！]");
    } else {
        // The encoder gets the font as ApplyFont last left it, before the text is encoded.
        encoder->MsgFont() = FFont;
        const std::string encoded = encoder->EncodedStr();
        FView->InsertAText(GetMsgTitle(true, GetTimeText(), OwnName ? OwnName() : std::string{}), true);
        // What is shown of the own text is what a peer would show of it.
        FView->InsertAText(FilterChatHtml(encoded), false);
        FView->DecodeImage();
        // The own pictures are at hand: shown at once.
        for (std::size_t i = 0; i < encoder->ImgLst().size(); ++i) {
            const std::filesystem::path file(FileUrlToPath(encoder->ImgLst()[i]));
            // Emoticons are neither copied nor sent as pictures; only the message text refers to
            // them.
            if (IsEmotionPicture(file.string()))
                continue;
            std::string name = file.filename().string();
            // A picture already in the temporary folder keeps its name. Any other is renamed: with
            // tag T, photo.png travels as T.jpg and scan.bmp as T.bmp.
            if (!IsTempPicture(file.parent_path())) {
                // Into the temporary folder under its tag: a bitmap as it
                // is, any other picture as a JPEG of quality 100.
                const std::optional<std::string> sent = PutPictureInTemp(file, encoder->GUIDLst()[i]);
                if (!sent) {
                    WriteIMLog("the picture " + file.string() + " could not be put into the temporary folder");
                    // A picture that fails is left out and the rest of the message still goes.
                    continue;
                }
                name = *sent;
            }
            FView->RefreshTempImage(name);
            SendPicture(IMTempDir() / name, name);
        }
        // The send may tell the user something (disconnected) and the window
        // may go before that returns: then it is not touched again.
        const QPointer<TIMChatBaseForm> self(this);
        if (OnSendChatMsg)
            OnSendChatMsg(FChatInfo.ChatId, GetNowStamp(), encoded, 0);
        if (!self)
            return;
    }
    // Both refusals end up here as well, so the input is emptied in every case except when the
    // form went away during the send.
    FEditor->ClearMsg();
    // Applies the font again to the emptied input, so the next text starts with the chosen one.
    PostApplyFont();
}

// Takes over the message and fills in what is missing before showing it: the name through
// GetUserName, the time from the clock. A null message is ignored.
void TIMChatBaseForm::DisplayAMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg, bool ANeedTitle) {
    FThread.check();
    if (!AMsg)
        return;
    if (AMsg->MsgSendName.empty() && GetUserName)
        AMsg->MsgSendName = GetUserName(AMsg->MsgSendId ? AMsg->MsgSendId : FChatInfo.ChatId);
    if (AMsg->MsgSendTime.empty())
        AMsg->MsgSendTime = GetNowStamp();
    std::string html;
    if (AMsg->MsgAtraInfo == 2038) {
        // This client's own notice lines (their names escaped by their writer).
        html = SystemNoticeLine(StampToTimeText(AMsg->MsgSendTime), AMsg->MsgSendName, AMsg->MsgInfo);
    } else {
        std::string text = FilterChatHtml(AMsg->MsgInfo);
        if (ANeedTitle) {
            html = GetMsgTitle(false, StampToTimeText(AMsg->MsgSendTime), AMsg->MsgSendName);
            // A text that is no block of its own (an offline line, another
            // client's plain text) still starts below its title.
            if (platform::text::asciiLower(std::string_view(text).substr(0, 4)) != "<div")
                text = WrapInBreakDiv(text);
        }
        html += text;
    }
    // A message with its title counts as a title: a peer's flood clears the
    // view past its cap as the own messages do.
    FView->InsertAText(html, ANeedTitle && AMsg->MsgAtraInfo != 2038);
    FView->DecodeImage();
    FlashIfInactive();
}

bool TIMChatBaseForm::HoldsTheFocus() const {
    // A window of its own counts as focused while active; a page in place
    // only while the focus is inside it (a chat behind another tab never,
    // though its window, the panel, is active).
    return FChatMode == twSingle ? isActiveWindow() : isVisible() && isAncestorOf(QApplication::focusWidget());
}

// Calls for attention only when the user is elsewhere: nothing happens while the input has the
// focus or the chat holds it in the sense of HoldsTheFocus.
void TIMChatBaseForm::FlashIfInactive() {
    FThread.check();
    if (!OnFlashWindow || FEditor->hasFocus())
        return;
    if (!HoldsTheFocus())
        OnFlashWindow();
}

void TIMChatBaseForm::CloseChat() {
    FThread.check();
    // The question may run a loop in which the window is freed.
    const QPointer<TIMChatBaseForm> self(this);
    // The order is needed: the question runs first, and only then does self tell whether the form
    // is still there.
    if (!QueryCloseChat() || !self)
        return;
    if (FPopupPanel)
        FPopupPanel->Close();
    TIMBaseForm::CloseForm();
    // Comes last because the handler may free the form; nothing of it is touched afterwards.
    if (OnCloseForm)
        OnCloseForm();
}

void TIMChatBaseForm::SetIsConnect(bool AValue) {
    FThread.check();
    TIMBaseForm::SetIsConnect(AValue);
    // True only on the change from connected to disconnected, so being told of the same loss twice
    // does not bring up a second box.
    const bool lost = FIsConnect && !AValue;
    FIsConnect = AValue;
    FToolButonList.SetEnabled(AValue);
    // The strip is painted by its host, which has to be asked to repaint for the new state to
    // show.
    FToolHost->update();
    FFontBar->setEnabled(AValue);
    FFriendState->setText(AValue ? QString() : chatText("与服务器断开连接。"));
    // One box for the loss, from the chat the user is in (every chat is told
    // in turn), and it goes when the link returns.
    QPointer<QMessageBox>& box = LinkLostBox();
    if (AValue) {
        if (box)
            box->close();
    } else if (lost && !box && HoldsTheFocus()) {
        // Told without waiting: the window's loop keeps running.
        box = new QMessageBox(QMessageBox::Information, chatText("提示"), chatText("与服务器断开连接。"),
                              QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

// --- side pane ------------------------------------------------------------------------------

void TIMChatBaseForm::PageResize(bool AShown) {
    const bool maximised = isMaximized();
    if (AShown && FPnlInfo->isHidden()) {
        FPnlInfo->show();
        if (FChatMode == twSingle)
            resize(WidthWithSidePane(width(), maximised), height());
    } else if (!AShown && FPgeInfo->count() == 0 && !FPnlInfo->isHidden()) {
        FPnlInfo->hide();
        if (FChatMode == twSingle)
            resize(WidthWithoutSidePane(width(), maximised), height());
    }
    AdjustInfoPanel();
}

void TIMChatBaseForm::OpenSidePage(QWidget* APage, const QString& ACaption) {
    FThread.check();
    // A page that is already a tab is only brought to the front, not added twice.
    if (FPgeInfo->indexOf(APage) < 0)
        FPgeInfo->addTab(APage, ACaption);
    FPgeInfo->setCurrentWidget(APage);
    PageResize(true);
}

void TIMChatBaseForm::CloseSidePage(QWidget* APage) {
    FThread.check();
    const int at = FPgeInfo->indexOf(APage);
    if (at < 0)
        return;
    // Takes the page out of the tabs without deleting it, so it can be opened again later.
    FPgeInfo->removeTab(at);
    PageResize(false);
}

void TIMChatBaseForm::AddTransferFrame(TIMFileFrameBase* AFrame) {
    FThread.check();
    if (FChatMode == twInplace) {
        // The list pops up inside the page, over the conversation.
        if (!FTransferPop) {
            // Panel and list are made for the first transfer and used again for later ones.
            FTransferPop = new TTagPopPanel(this);
            FTransferPopFrame = new TTagPopFrame(kTransferListWidth);
            FTransferPopFrame->setObjectName("FFileList");
        }
        FTransferPopFrame->AddControl(AFrame);
        AFrame->show();
        LayoutTransferPop();
        return;
    }
    if (!FTransferPage) {
        FTransferPage = new QWidget;
        FTransferList = new QVBoxLayout(FTransferPage);
        FTransferList->setContentsMargins(2, 2, 2, 2);
        FTransferList->addStretch();
    }
    // The stretch must stay last to keep the frames at the top: with two frames the layout counts
    // 3, and the new one goes in at index 2, before the stretch.
    FTransferList->insertWidget(FTransferList->count() - 1, AFrame);
    AFrame->show();
    OpenSidePage(FTransferPage, chatText("文件传送"));
}

// Places the popped-up list again after a change, or folds it away once it holds no frames.
void TIMChatBaseForm::LayoutTransferPop() {
    if (!FTransferPop || !FTransferPopFrame)
        return;
    if (FTransferPopFrame->ControlCount() == 0) {
        FTransferPop->Collapse();
        return;
    }
    FTransferPop->PopUp(kTransferListX, kTransferListY, FTransferPopFrame);
}

void TIMChatBaseForm::RemoveTransferFrame(TIMFileFrameBase* AFrame) {
    FThread.check();
    // The popped-up list is tried first; a frame it does not hold is looked for on the side page.
    // So this works wherever the frame was put, whatever the mode is now.
    if (FTransferPopFrame && FTransferPopFrame->RemoveControl(AFrame)) {
        AFrame->hide();
        AFrame->setParent(nullptr);
        LayoutTransferPop();
        return;
    }
    if (!FTransferList || !AFrame)
        return;
    FTransferList->removeWidget(AFrame);
    AFrame->hide();
    // Without a parent the frame is no longer deleted along with this window; whoever removed it
    // has to see to it.
    AFrame->setParent(nullptr);
    // A count of 1 means that only the stretch is left, so the page closes, and with it the pane
    // if no other tab is open.
    if (FTransferList->count() == 1)
        CloseSidePage(FTransferPage);
}

int TIMChatBaseForm::TransferFrameCount() const {
    // The list holds the frames and one stretch at its end.
    return (FTransferList ? FTransferList->count() - 1 : 0) +
           (FTransferPopFrame ? FTransferPopFrame->ControlCount() : 0);
}

void TIMChatBaseForm::AddPictureTransfer(const std::string& ATag, const std::filesystem::path& AFile) {
    FThread.check();
    // A second entry under the same tag replaces the first.
    FPicFileTransList[ATag] = AFile;
}

void TIMChatBaseForm::PictureTransferEnded(const std::string& ATag, bool AArrived) {
    FThread.check();
    const auto it = FPicFileTransList.find(ATag);
    if (it == FPicFileTransList.end())
        return;
    // Copied before the erase, which destroys the entry the iterator points to.
    const std::string name = it->second.filename().string();
    FPicFileTransList.erase(it);
    // A failed transfer only drops its entry; the view is refreshed just for a picture that
    // arrived.
    if (!AArrived)
        return;
    FView->RefreshTempImage(name);
    FView->ScrollLeft();
    FlashIfInactive();
}

// --- history --------------------------------------------------------------------------------

void TIMChatBaseForm::ToggleHistory() {
    FThread.check();
    try {
        if (!FMsgLog) {
            if (FChatMode == twSingle) {
                // The page displayer tells when its tab comes or goes, and the side pane is fitted
                // to that.
                FMsgLogDisplayer = std::make_unique<TPageMsgLogDisplayer>(*FPgeInfo, [this](bool AShown) {
                    if (AShown)
                        PageResize(true);
                    else
                        PageResize(false);
                });
            } else {
                // The popped-up log gets this same method as its callback, so a call from there
                // while the log is open closes it.
                FMsgLogDisplayer = std::make_unique<TPopMsgLogDisplayer>(*this, [this] { ToggleHistory(); });
            }
            FMsgLog = std::make_unique<TMsgLogDisplayer>(FChatInfo.ChatId, FChatInfo.ChatType, *FMsgLogDisplayer);
            // The casts hold because the displayer was made just above, in this same call, under
            // the same mode test.
            TIMMsgLogFrame& frame = FChatMode == twSingle
                                        ? static_cast<TPageMsgLogDisplayer&>(*FMsgLogDisplayer).Frame()
                                        : static_cast<TPopMsgLogDisplayer&>(*FMsgLogDisplayer).Frame();
            frame.OnQuery = [this] { FMsgLog->Query(); };
            FMsgLog->OnQryMsg = [this](std::uint32_t AChat, const std::string& ABegin, const std::string& AEnd,
                                       std::uint32_t ATag) {
                if (OnQryHistoryMsg)
                    OnQryHistoryMsg(AChat, ABegin, AEnd, ATag);
            };
            // Finds a name for a line of the log: the own name first, then the partner's name from
            // the chat itself, and last GetUserName. In a group the chat's id is not a user, so
            // the second step is left out there. With no handler the name is empty.
            FMsgLog->OnQueryUserName = [this](std::uint32_t AUserId) -> std::string {
                if (AUserId == SelfId && OwnName)
                    return OwnName();
                if (FChatInfo.ChatType != ctGroup && AUserId == FChatInfo.ChatId)
                    return FChatInfo.ChatName;
                return GetUserName ? GetUserName(AUserId) : std::string{};
            };
            FMsgLog->OnTimerSwitch = [this](bool AOn) { AOn ? FHistoryTimer.start() : FHistoryTimer.stop(); };
        }
        if (FMsgLog->IsLogOpen())
            FMsgLog->CloseLog();
        else
            FMsgLog->OpenLog();
    } catch (const std::exception& e) {
        WriteIMLog(std::string("ToggleHistory: ") + e.what());
    }
}

void TIMChatBaseForm::ReceiveHistory(std::unique_ptr<THistoryMsgStruct> AHistory) {
    FThread.check();
    // An answer that comes before the history was ever opened is freed unread.
    if (FMsgLog)
        FMsgLog->ReceiveHisMsg(std::move(AHistory));
}

// --- the container's calls ---------------------------------------------------------------------

void TIMChatBaseForm::Activated() {
    FThread.check();
    if (FEditor->isVisible() && FEditor->isEnabled())
        FEditor->setFocus();
}

void TIMChatBaseForm::SetChatMode(TChatWndMode AMode) {
    FThread.check();
    FChatMode = AMode;
    // Only a window of its own shows the title bar; in place the container stands around the page.
    pnlTitle()->setVisible(AMode == twSingle);
}

// --- as the chat manager holds it ------------------------------------------------------------

void TIMChatWindowHandle::SetFlashEvent(std::function<void()> AEvent) {
    if (TIMChatBaseForm* w = Window())
        w->OnFlashWindow = std::move(AEvent);
}

void TIMChatWindowHandle::SetNameChangeEvent(std::function<void()> AEvent) {
    if (TIMChatBaseForm* w = Window())
        w->OnChatNameChange = std::move(AEvent);
}

void TIMChatWindowHandle::SetClearPopEvent(std::function<void()> AEvent) {
    if (TIMChatBaseForm* w = Window())
        w->OnClearPopMsg = std::move(AEvent);
}

void TIMChatWindowHandle::FlashWindow() {
    if (TIMChatBaseForm* w = Window())
        QApplication::alert(w);
}

// Both pointers must stand for the same form: FWindow tells whether it still lives, FForm is the
// interface called. FForm alone is never proof of life, so every call tests FWindow first.
TIMChatFormRef::TIMChatFormRef(TIMChatBaseForm* AWindow, IIMChatForm* AForm) : FWindow(AWindow), FForm(AForm) {}

// The reference owns the window. If it was closed and freed before, the pointer is null and the
// delete does nothing.
TIMChatFormRef::~TIMChatFormRef() { delete FWindow.data(); }

void TIMChatFormRef::PostMessage(TIMWindowMessage AMessage) {
    if (FWindow)
        FForm->PostMessage(std::move(AMessage));
}

// The message is taken by value, so with the window gone it is freed on return rather than leaked.
void TIMChatFormRef::AddACommonMsg(std::unique_ptr<TIMSendMsgInfoRec> AMsg) {
    if (FWindow)
        FForm->AddACommonMsg(std::move(AMsg));
}

void TIMChatFormRef::DealAllCommonMsg() {
    if (FWindow)
        FForm->DealAllCommonMsg();
}

void TIMChatFormRef::UpdateChatId(std::uint32_t AChatId) {
    if (FWindow)
        FForm->UpdateChatId(AChatId);
}

void TIMChatFormRef::SetIsConnect(bool AValue) {
    if (FWindow)
        FForm->SetIsConnect(AValue);
}

void TIMChatFormRef::ShowFront() {
    if (FWindow)
        FForm->ShowFront();
}

void TIMChatFormRef::SetSendEvent(TSendEvent AEvent) {
    if (FWindow)
        FForm->SetSendEvent(std::move(AEvent));
}

void TIMChatFormRef::SetCloseEvent(std::function<void()> AEvent) {
    if (FWindow)
        FForm->SetCloseEvent(std::move(AEvent));
}

void TIMChatFormRef::SetMemberChatEvent(std::function<void(std::uint32_t)> AEvent) {
    if (FWindow)
        FForm->SetMemberChatEvent(std::move(AEvent));
}

void TIMChatFormRef::DisplayHistoryMsg() {
    if (FWindow)
        FForm->DisplayHistoryMsg();
}

void TIMChatBaseForm::ClearPopMsg() {
    FThread.check();
    if (OnClearPopMsg)
        OnClearPopMsg();
}

// Handles file drops on the input and the Enter keys; true means the event is used up, everything
// else goes on to the base class.
bool TIMChatBaseForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
    // Files dropped on the input go as files; other drops paste as text.
    if ((AEvent->type() == QEvent::DragEnter || AEvent->type() == QEvent::Drop) &&
        (AWatched == FEditor || AWatched == FEditor->viewport())) {
        // The cast holds for both kinds, as Qt derives the drag-enter event from the drop event.
        auto* drop = static_cast<QDropEvent*>(AEvent);
        // On entering, the files are only checked, so the cursor shows that they are welcome; they
        // are handed on when actually dropped.
        if (DropFiles(drop->mimeData(), AEvent->type() == QEvent::Drop)) {
            drop->acceptProposedAction();
            return true;
        }
    }
    if (AEvent->type() != QEvent::KeyPress || (AWatched != FEditor && AWatched != FView))
        return TIMBaseForm::eventFilter(AWatched, AEvent);
    // The picker has the keys while it is open.
    if (EmoticonsOpen())
        return TIMBaseForm::eventFilter(AWatched, AEvent);
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // Key_Return is the main key and Key_Enter the one on the number pad; both send, and with Ctrl
    // both start a new line.
    if (AWatched == FEditor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (ctrl)
            FEditor->InsertLineReturn();
        else
            DoSendMsg();
        // The key is used up, so the editor does not add a line break of its own after the send.
        return true;
    }
    return TIMBaseForm::eventFilter(AWatched, AEvent);
}

}  // namespace im::ui
