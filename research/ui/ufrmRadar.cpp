/*
 * Holds the three windows of the view radar: the institution filter, the settings window and the
 * notice that pops up. The filter asks for three lists, joins them into FTree once all are
 * answered, and from then on the tree is the truth that the view copies. The settings window
 * starts from values stored under one section of the position file; the switch is written back
 * when pressed, the ticks when the window closes. The notice shows one message, remembers its
 * place in the same section and hands clicks to the callbacks it was given. Both windows watch the
 * application's events only while they show.
 */
#include "research/ui/ufrmRadar.h"

#include "core/infofiles/uZrPositionUtils.h"
#include "research/ui/uZrOrvaneUi.h"
#include "research/ui/ufrmStockAssess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace research::ui {

namespace {

constexpr const char* kRadarSection = "RADAR";
// In milliseconds: a notice left alone closes after ten seconds.
constexpr int kHintMs = 10000;

QString RadarText(const std::string& AText) { return QString::fromStdString(AText); }

// A missing value and a failed read look the same to the caller: both give an empty string.
std::string RadarStored(const char* AKey) {
    std::string v;
    try {
        core::TZrPositionConfig::LoadPositionForName(kRadarSection, AKey, v);
    } catch (...) {
        // An unreadable position file reads as the defaults.
    }
    return v;
}

// A failed write is not reported, so a setting can hold for this run and still be the old one at
// the next start.
void RadarStore(const char* AKey, const std::string& AValue) {
    try {
        core::TZrPositionConfig::SavePositionForName(kRadarSection, AKey, AValue);
    } catch (...) {
        // A position file that cannot be written keeps the old value.
    }
}

// A mixed node, which has ticked and unticked parts below it, becomes Qt's partial check.
Qt::CheckState CheckOf(TTick ATick) {
    return ATick == tkOn ? Qt::Checked : ATick == tkMixed ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

// ---- The institution filter ----

TfrmStockAssessWriter::TfrmStockAssessWriter(const std::shared_ptr<quotedata::IOrvaneManager>& AManager,
                                             QWidget* AParent)
    : QWidget(AParent), FTree({}, {}, {}) {
    FThread.check();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FView = new QTreeWidget(this);
    FView->setHeaderHidden(true);
    FView->setColumnCount(1);
    layout->addWidget(FView);
    // itemChanged also fires for the texts, flags and ticks this class sets itself. FSyncing tells
    // those from the user's, and without it Sync would call itself through this handler.
    connect(FView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* AItem, int) {
        if (FSyncing || !FLoaded)
            return;
        // A user's tick: the tree settles, the view follows it.
        FTree.SetTick(AItem->data(0, Qt::UserRole).toInt(), AItem->checkState(0) != Qt::Unchecked);
        // One tick can change nodes above and below it, so the whole view is written again from
        // the tree.
        Sync();
    });
    // The items have to exist before SetWriterList, whose Sync writes to FItems by node index.
    Build();
    FView->setEnabled(false);
    SetWriterList("");
    // The three lists come on the main thread later; this window never waits.
    const auto item = AManager ? AManager->GetOrvane("") : nullptr;
    for (int category = 1; category <= 3; ++category) {
        // Runs once for each category, in whatever order the answers come. Each list goes to its
        // own slot, so category 2 fills FLists[1] even when it is the first to arrive.
        const auto answered = [this, category](const quotedata::TOrvaneAnswer& AAnswer) {
            FThread.check();
            if (AAnswer.Ok)
                FLists[category - 1] = ParseWriterList(WriterRawList(AAnswer.Text), category);
            // A failed answer counts too, with its list left empty; otherwise one failure would
            // keep the filter disabled for good.
            if (++FAnswers < 3)
                return;
            FTree = TWriterTree(std::move(FLists[0]), std::move(FLists[1]), std::move(FLists[2]));
            // Set before SetWriterList and OnLoaded, since a callback may ask Loaded() or
            // GetWriterList() straight away, as the report browser's query does.
            FLoaded = true;
            Build();
            FView->setEnabled(true);
            // Institutions set while the lists were still out are applied to the real tree now;
            // FText has kept them.
            SetWriterList(FText);
            if (OnLoaded)
                OnLoaded();
        };
        // With nothing to ask, three failed answers are handled on the spot, and the widget is
        // loaded with empty lists before its constructor ends.
        if (!item)
            answered({});
        else
            item->RequestAnswer(512, {std::to_string(category)}, FAlive, answered);
    }
}

// Makes one item for each node of FTree. Parents have to come before their children in Nodes(),
// because a child looks up its parent's item in FItems.
void TfrmStockAssessWriter::Build() {
    FSyncing = true;
    FView->clear();
    const auto& nodes = FTree.Nodes();
    // The old pointers died with clear(), so the vector is reset to the new node count before it
    // is filled.
    FItems.assign(nodes.size(), nullptr);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto* item = nodes[i].Parent < 0 ? new QTreeWidgetItem(FView)
                                         : new QTreeWidgetItem(FItems[static_cast<std::size_t>(nodes[i].Parent)]);
        item->setText(0, RadarText(nodes[i].Text));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The node index is how the itemChanged handler gets from an item back to its node.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        FItems[i] = item;
    }
    FItems[static_cast<std::size_t>(FTree.Root(0))]->setExpanded(true);
    FSyncing = false;
}

void TfrmStockAssessWriter::SetWriterList(const std::string& AText) {
    FThread.check();
    // Remembered besides being applied: before the lists are in, the tree has no institutions to
    // tick, and the text is used again after loading.
    FText = AText;
    FTree.SetWriterList(AText, FShowList);
    Sync();
}

std::string TfrmStockAssessWriter::GetWriterList() const {
    // Until the institutions are in, the empty tree would lose the ids set.
    return FLoaded ? FTree.GetWriterList() : FText;
}

void TfrmStockAssessWriter::Sync() {
    FSyncing = true;
    const auto& nodes = FTree.Nodes();
    // Relies on FItems matching the nodes one to one, so a replaced tree needs Build before the
    // next Sync.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        FItems[i]->setCheckState(0, CheckOf(nodes[i].Tick));
    FSyncing = false;
}

// The tab widget owns the filter; the returned pointer is for use, not for deleting. SetShowList
// comes before SetWriterList, which reads FShowList. OnLoaded is set last, so it does not run when
// the filter was already loaded in its constructor; callers can ask Loaded() for that.
TfrmStockAssessWriter* AddWriterTab(QTabWidget& ATabs, const std::shared_ptr<quotedata::IOrvaneManager>& AManager,
                                    int AShowList, const std::string& AWriterList, std::function<void()> AOnLoaded) {
    auto* writer = new TfrmStockAssessWriter(AManager, &ATabs);
    writer->SetShowList(AShowList);
    writer->SetWriterList(AWriterList);
    writer->OnLoaded = std::move(AOnLoaded);
    ATabs.addTab(writer, QStringLiteral("选择机构"));
    return writer;
}

// ---- The settings window ----

TfrmRadarSetting::TfrmRadarSetting(TDeps ADeps, QWidget* AParent) : QDialog(AParent), FDeps(std::move(ADeps)) {
    FThread.check();
    setObjectName(QStringLiteral("TfrmRadarSetting"));
    setWindowTitle(QStringLiteral("机构观点雷达"));
    resize(420, 460);
    auto* layout = new QVBoxLayout(this);
    FSave = new QPushButton(this);
    layout->addWidget(FSave);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);
    // Ratings are stored under "ORG" and institutions under "Opinion". closeEvent writes the same
    // pair, so a changed key has to be changed in both places.
    FRatings = MakeRatingTree(tabs, RatingTicksOf(RadarStored("ORG")));
    tabs->addTab(FRatings, QStringLiteral("选择评级"));
    FWriter = AddWriterTab(*tabs, FDeps.Manager, 0, RadarStored("Opinion"));
    auto* buttons = new QHBoxLayout;
    auto* latest = new QPushButton(QStringLiteral("最新机构观点"), this);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    buttons->addWidget(latest);
    buttons->addStretch(1);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(FSave, &QPushButton::clicked, this, [this] { Toggle(); });
    connect(quit, &QPushButton::clicked, this, [this] { close(); });
    connect(latest, &QPushButton::clicked, this, [this] { ShowLatestViews(); });
    // With no HasRight callback the user counts as having no right.
    const bool right = FDeps.HasRight && FDeps.HasRight();
    const bool on = RadarOn(RadarStored("HisRadar"), FDeps.IsPlovan && FDeps.IsPlovan(), right);
    // The manager is told the stored state as soon as the window is made, before any button is
    // pressed.
    if (FDeps.Manager)
        FDeps.Manager->SetOrvaneHint(on);
    ShowState(on);
    // The filter is disabled as a whole. Its inner view enables itself when the lists arrive, but
    // in Qt a child of a disabled widget stays disabled, so the ticks remain locked. The buttons
    // for the latest views and for leaving still work.
    if (!right)
        for (QWidget* w :
             {static_cast<QWidget*>(FWriter), static_cast<QWidget*>(FRatings), static_cast<QWidget*>(FSave)})
            w->setEnabled(false);
}

void TfrmRadarSetting::ShowLatestViews() {
    FThread.check();
    hide();
    if (FDeps.Manager)
        FDeps.Manager->GetStockAssess("", 0, quotedata::dtQuote, "");
    // The day's views have a window of their own; this one comes back once
    // it closes (at once when none came up).
    TfrmStockAssess* views = ShowingStockAssess();
    const auto again = [this] {
        show();
        raise();
        activateWindow();
    };
    // Waits for the views window to be destroyed, not merely hidden. With this window as the
    // context, the connection ends if this one goes first.
    if (views && views->isVisible())
        connect(views, &QObject::destroyed, this, again);
    else
        again();
}

// The caption is also the switch's memory: Toggle reads the state back from it, so the text must
// come from RadarButtonCaption.
void TfrmRadarSetting::ShowState(bool AOn) {
    FSave->setText(RadarText(RadarButtonCaption(AOn)));
    FSave->setStyleSheet(AOn ? QStringLiteral("color: #FF0000;") : QString());
}

void TfrmRadarSetting::Toggle() {
    FThread.check();
    // The caption for "off" means the radar was off, so this press turns it on.
    const bool on = FSave->text() == RadarText(RadarButtonCaption(false));
    if (FDeps.Manager)
        FDeps.Manager->SetOrvaneHint(on);
    ShowState(on);
    // Stored the other way round: "0" for on and "1" for off.
    RadarStore("HisRadar", on ? "0" : "1");
}

// Closing is where the ticks are saved. If the lists are still out, GetWriterList returns the text
// it was given, so an early close writes the stored institutions back unchanged.
void TfrmRadarSetting::closeEvent(QCloseEvent* AEvent) {
    RadarStore("ORG", RatingSelection(RatingTreeTicks(FRatings), "None"));
    RadarStore("Opinion", FWriter->GetWriterList());
    // One window for the program: hidden, not freed.
    AEvent->ignore();
    hide();
}

TfrmRadarSetting::~TfrmRadarSetting() {
    // Needed when the window is destroyed while showing, for instance along with its parent, as
    // hideEvent of this class is not reached then.
    if (FFiltering)
        qApp->removeEventFilter(this);
}

void TfrmRadarSetting::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    if (!FFiltering) {
        qApp->installEventFilter(this);
        FFiltering = true;
    }
}

void TfrmRadarSetting::hideEvent(QHideEvent* AEvent) {
    if (FFiltering) {
        qApp->removeEventFilter(this);
        FFiltering = false;
    }
    QDialog::hideEvent(AEvent);
}

// No check is made of where a key was pressed: while this window shows, Escape in another of the
// program's windows closes it too.
bool TfrmRadarSetting::eventFilter(QObject* AObject, QEvent* AEvent) {
    if (!isVisible())
        return false;
    if (AEvent->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        AEvent->accept();  // Escape is this window's, not a short-cut's
        return true;
    }
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        // Goes through close() so that closeEvent saves the ticks before the window hides.
        close();
        return true;
    }
    // Another of the program's windows came to the front: this one goes over it.
    if (AEvent->type() == QEvent::WindowActivate && AObject != this && AObject->isWidgetType() &&
        static_cast<QWidget*>(AObject)->isWindow() && !dynamic_cast<TfrmRadarHint*>(AObject))
        raise();
    return false;
}

TfrmRadarSetting* ShowRadarSetting(TfrmRadarSetting::TDeps ADeps, bool AModal) {
    static QPointer<TfrmRadarSetting> shared;
    // The window belongs to whatever window was active when it was made, and goes with it. The
    // QPointer then turns null and the next call makes a new one. While one exists, the ADeps of
    // later calls are not used.
    if (!shared)
        shared = new TfrmRadarSetting(std::move(ADeps), QApplication::activeWindow());
    // Modality can change only while the window is hidden.
    if (!shared->isVisible())
        shared->setWindowModality(AModal ? Qt::ApplicationModal : Qt::NonModal);
    shared->show();
    shared->raise();
    shared->activateWindow();
    return shared.data();
}

// ---- The notice ----

TfrmRadarHint::TfrmRadarHint(TClick AOnClick, std::function<void()> AOnSettings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      FOnClick(std::move(AOnClick)),
      FOnSettings(std::move(AOnSettings)) {
    FThread.check();
    setObjectName(QStringLiteral("TfrmRadarHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The notice frees itself after closing, so whoever made it must not keep a plain pointer past
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setStyleSheet(
        QStringLiteral("TfrmRadarHint, QWidget#inner { background: #FFF9EE; }"
                       " QLabel#title, QWidget#bottom { background: #84CFEC; }"));
    resize(325, 110);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* titleBar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("OrvaneBrevant数据::机构观点雷达"), this);
    title->setObjectName(QStringLiteral("title"));
    FTime = new QLabel(this);
    // Plain text here and in the two labels below, so characters of a message such as "<" are
    // shown and not read as markup.
    FTime->setTextFormat(Qt::PlainText);
    auto* closeButton = new QPushButton(QStringLiteral("×"), this);
    closeButton->setFlat(true);
    closeButton->setFixedSize(18, 18);
    titleBar->addWidget(title, 1);
    titleBar->addWidget(FTime);
    titleBar->addWidget(closeButton);
    layout->addLayout(titleBar);
    FStock = new QLabel(this);
    FStock->setTextFormat(Qt::PlainText);
    FStock->setCursor(Qt::PointingHandCursor);
    FStock->setWordWrap(true);
    FCondition = new QLabel(this);
    FCondition->setTextFormat(Qt::PlainText);
    layout->addWidget(FStock, 1);
    layout->addWidget(FCondition);
    auto* bottom = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral(" >>>查看当日所有提示"), this);
    auto* settings = new QPushButton(QStringLiteral(" 这里 "), this);
    for (QPushButton* b : {all, settings})
        b->setFlat(true);
    bottom->addWidget(all);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral(" 单击"), this));
    bottom->addWidget(settings);
    bottom->addWidget(new QLabel(QStringLiteral("进入雷达设置"), this));
    layout->addLayout(bottom);
    // Single-shot, and its timeout goes through close() like the button does, so the place is
    // saved either way.
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(kHintMs);
    connect(FTimer, &QTimer::timeout, this, [this] { close(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    connect(all, &QPushButton::clicked, this, [this] { ClickAll(); });
    connect(settings, &QPushButton::clicked, this, [this] { ClickSettings(); });
}

// Can be called again on a notice that is showing: the texts are replaced and the ten seconds
// start anew.
void TfrmRadarHint::ShowMessage(const std::string& AZelmCode, const std::string& AName, const std::string& AMsg) {
    FThread.check();
    // Code and labels are kept for ClickStock, which hands them to the callback.
    FCode = AZelmCode;
    FLabels = RadarHintLabels(AZelmCode, AName, AMsg);
    FTime->setText(RadarText(FLabels.Time));
    FStock->setText(RadarText(FLabels.Stock));
    FCondition->setText(RadarText(FLabels.Condition));
    FCondition->setVisible(!FLabels.Condition.empty());
    // The stored place, else the lower right corner of the active window.
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    // Stays empty when nothing is stored or the read fails, which tells RadarHintPlace to use the
    // default place.
    std::optional<TRect32> stored;
    try {
        if (core::TZrPositionConfig::LoadPosition(kRadarSection, l, t, w, h))
            stored = TRect32{l, t, w, h};
    } catch (...) {
        // An unreadable position file places the notice by default.
    }
    // The area the default place is worked out from: the active window, else the primary screen
    // without its task bar, else a fixed 1024 by 768.
    QRect page = QApplication::activeWindow()    ? QApplication::activeWindow()->geometry()
                 : QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                 : QRect(0, 0, 1024, 768);
    const TRect32 place =
        RadarHintPlace({page.left(), page.top(), page.width(), page.height()}, width(), height(), stored);
    // Placed before it is shown, so the notice does not appear in one spot and jump to another.
    setGeometry(place.Left, place.Top, place.Width, place.Height);
    FTimer->start();
    show();
}

TfrmRadarHint::~TfrmRadarHint() {
    if (FFiltering)
        qApp->removeEventFilter(this);
}

void TfrmRadarHint::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    if (!FFiltering) {
        qApp->installEventFilter(this);
        FFiltering = true;
    }
}

void TfrmRadarHint::hideEvent(QHideEvent* AEvent) {
    if (FFiltering) {
        qApp->removeEventFilter(this);
        FFiltering = false;
    }
    QWidget::hideEvent(AEvent);
}

bool TfrmRadarHint::eventFilter(QObject* AObject, QEvent* AEvent) {
    // The notice never takes the focus; over a modal window it stays in
    // sight, otherwise the z-order is left as it is.
    if (isVisible() && AEvent->type() == QEvent::WindowActivate && AObject != this &&
        QApplication::activeModalWidget() == AObject)
        raise();
    // This filter just watches: no event is held back from its receiver.
    return false;
}

void TfrmRadarHint::closeEvent(QCloseEvent* AEvent) {
    // All ways of closing pass here: the timer, the button and the clicks. A notice dragged to
    // 600, 400 is stored with that corner and its size, and the next one starts from there.
    FTimer->stop();
    try {
        core::TZrPositionConfig::SavePosition(kRadarSection, x(), y(), width(), height());
    } catch (...) {
        // The place is not kept when the file cannot be written.
    }
    QWidget::closeEvent(AEvent);
}

void TfrmRadarHint::ClickStock() {
    // The callback and its arguments are copied before close(), so the call does not depend on a
    // notice that is on its way out. The notice is gone from sight before the callback opens
    // anything.
    const auto click = FOnClick;
    const TRadarHintLabels labels = FLabels;
    const std::string code = FCode;
    close();
    if (click)
        click(labels.TimeKey, code, quotedata::dtQuote, labels.OrgStr);
}

void TfrmRadarHint::ClickAll() {
    const auto click = FOnClick;
    close();
    // Same callback as for a single notice, but with "0" as the time key and no code or
    // institution.
    if (click)
        click("0", "", quotedata::dtQuote, "");
}

void TfrmRadarHint::ClickSettings() {
    // Copied before closing for the same reason as in ClickStock.
    const auto settings = FOnSettings;
    close();
    if (settings)
        settings();
}

void TfrmRadarHint::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton) {
        // Labels pass mouse presses on to their parent, so a click on the stock text arrives here
        // in the notice's own coordinates, the same ones FStock's geometry uses.
        if (FStock->geometry().contains(AEvent->position().toPoint())) {
            ClickStock();
            return;
        }
        // Distance from the notice's corner to the cursor: pressed at 500, 400 with the corner at
        // 450, 380 it is 50, 20. Moving the cursor to 510, 405 then puts the corner at 460, 385.
        FGrab = AEvent->globalPosition().toPoint() - pos();
    }
    QWidget::mousePressEvent(AEvent);
}

void TfrmRadarHint::mouseMoveEvent(QMouseEvent* AEvent) {
    // A move event names no single button, so the held ones are asked for through buttons().
    if (AEvent->buttons() & Qt::LeftButton)
        move(AEvent->globalPosition().toPoint() - FGrab);
}

}  // namespace research::ui
