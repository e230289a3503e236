/*
 * Shows a list of info mines above the text of the chosen one. The first show fills the list and
 * loads the current mine; a click on a row loads that row's. Real-time content is read from the
 * list itself, while history content is downloaded, unpacked in the download's callbacks and
 * posted back to the Qt loop. A request number and a weak reference decide there whether the
 * answer still has a window and a selection to go to.
 */
#include "quotes/charts/ui/UfrmInfoMine.h"

#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quotes::charts::ui {

namespace {

// The item data role on column 0 that holds a row's GUID, which a click reads back to find the
// mine.
constexpr int kGuidRole = Qt::UserRole + 1;

}  // namespace

TfrmInfoMine::TfrmInfoMine(addins::TInfoMineWindowArgs args, QWidget* AOwner)
    : QDialog(AOwner), m_args(std::move(args)) {
    setWindowTitle(QString::fromUtf8("信息地雷"));
    resize(680, 545);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RzSplitter1 = new QSplitter(Qt::Vertical, this);
    RzSplitter1->setHandleWidth(7);
    layout->addWidget(RzSplitter1);
    vtInfoMineCaption = new QTreeWidget(RzSplitter1);
    vtInfoMineCaption->setColumnCount(3);
    vtInfoMineCaption->setHeaderLabels({QString(), QString::fromUtf8("日期"), QString::fromUtf8("标题")});
    vtInfoMineCaption->setRootIsDecorated(false);
    vtInfoMineCaption->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtInfoMineCaption->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vtInfoMineCaption->header()->setMinimumSectionSize(20);
    vtInfoMineCaption->setColumnWidth(1, 160);
    vtInfoMineCaption->setColumnWidth(2, 460);
    edtContent = new QTextEdit(RzSplitter1);
    edtContent->setReadOnly(true);
    edtContent->setFrameShape(QFrame::NoFrame);
    edtContent->setStyleSheet(QStringLiteral("background-color: rgb(230, 242, 242);"));
    QFont content(QString::fromUtf8("宋体"));
    content.setPixelSize(15);
    edtContent->setFont(content);
    // The two heights add up to the dialog's 545. With stretch factors 0 and 1, extra height goes
    // to the content and the list keeps its size.
    RzSplitter1->setSizes({160, 385});
    RzSplitter1->setStretchFactor(0, 0);
    RzSplitter1->setStretchFactor(1, 1);
    QObject::connect(vtInfoMineCaption, &QTreeWidget::itemClicked, this, [this] { vtInfoMineCaptionClick(); });
    ShowError = [this](const std::string& text) {
        core::ui::ShowBox(this, core::ui::BoxKind::Information, QString::fromUtf8("提示"), QString::fromUtf8(text));
    };
}

TfrmInfoMine::~TfrmInfoMine() {
    FThread.check();
    // Answers already posted to the Qt loop must find no window, so the weak references are cut
    // before the running download is forgotten.
    m_weak.invalidate();
    addins::ForgetInfoMineDownload(m_job);
}

void TfrmInfoMine::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event at every show, also after a restore; without the flag each one would
    // refill the list and load the content again.
    if (!m_bShown) {
        m_bShown = true;
        FormShow();
    }
}

void TfrmInfoMine::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmInfoMine::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Gives the title column what the other two leave, less 10: a viewport of 660 with columns of
    // 100 and 160 leaves 390. At 60 or below the title keeps its former width.
    const int rest = vtInfoMineCaption->viewport()->width() - vtInfoMineCaption->columnWidth(0) -
                     vtInfoMineCaption->columnWidth(1) - 10;
    if (rest > 60)
        vtInfoMineCaption->setColumnWidth(2, rest);
}

void TfrmInfoMine::FormShow() {
    FThread.check();
    vtInfoMineCaption->clear();
    QFont bold = vtInfoMineCaption->font();
    bold.setBold(true);
    int n = 0;
    for (const addins::tagInfoMine& m : m_args.List) {
        auto* item = new QTreeWidgetItem(vtInfoMineCaption);
        item->setText(0, QString::number(++n));
        // In this format "mm" is the month, so the minutes are written "nn".
        item->setText(1, QString::fromUtf8(core::format::FormatDateTime("yyyy-mm-dd hh:nn:ss", m.dtDate)));
        item->setText(2, QString::fromUtf8(m.strTitle));
        item->setFont(2, bold);
        item->setData(0, kGuidRole, QString::fromUtf8(m.strGUID));
        // Selects the first row with the current GUID; the empty-selection test keeps a later
        // duplicate from taking over.
        if (vtInfoMineCaption->selectedItems().isEmpty() && m.strGUID == m_args.CurGUID) {
            item->setSelected(true);
            vtInfoMineCaption->setCurrentItem(item);
        }
    }
    // Loads by GUID and not by row, so a history mine is requested even when no row matched.
    if (!m_args.List.empty())
        ShowMineContent(m_args.CurGUID);
}

void TfrmInfoMine::vtInfoMineCaptionClick() {
    FThread.check();
    const QList<QTreeWidgetItem*> sel = vtInfoMineCaption->selectedItems();
    if (sel.size() == 1)
        ShowMineContent(sel.front()->data(0, kGuidRole).toString().toStdString());
}

void TfrmInfoMine::ShowMineContent(const std::string& guid) {
    FThread.check();
    // Takes the first mine with this GUID; an unknown GUID leaves the box unchanged.
    if (m_args.RealTimeMine) {
        for (const addins::tagInfoMine& m : m_args.List)
            if (m.strGUID == guid) {
                edtContent->setPlainText(QString::fromUtf8(m.strContent));
                break;
            }
        return;
    }
    if (!m_args.Comm)
        return;
    // The latest selection wins: an earlier fetch's answer is dropped.
    addins::ForgetInfoMineDownload(m_job);
    // The number ties an answer to its selection, and m_nFetching keeps it until that answer
    // arrives.
    const std::uint64_t request = ++m_nRequest;
    m_nFetching = request;
    const std::size_t maxUnpacked = m_args.Settings.MaxUnpacked;
    // The callbacks hold a weak reference in place of `this`, since the window may be gone when
    // they run.
    platform::WeakRef<TfrmInfoMine> self = m_weak.ref();
    // TInfoMineAnswer carries just the success flag here, so the text travels from the first
    // callback to the second in this shared string.
    auto content = std::make_shared<std::string>();
    m_job = addins::StartInfoMineDownload(
        *m_args.Comm, m_args.Server, addins::MineContentPath(guid), m_args.Settings.ContentTimeoutSeconds,
        [maxUnpacked, content](bool ok, std::string_view body, const std::string&) {
            addins::TInfoMineAnswer a;
            a.Unpacked = ok && addins::ReadMineContent(body, maxUnpacked, *content);
            return a;
        },
        [self, request, content](std::uint64_t, bool ok, addins::TInfoMineAnswer a, std::string error) {
            // Copies text and error into the posted call, so that widgets are touched on the Qt
            // loop and the weak reference is tested there, right before use.
            core::PostToQtLoop([self, request, ok, found = a.Unpacked, text = *content, error] {
                if (TfrmInfoMine* f = self.get())
                    f->OnContentArrived(request, ok, found ? text : std::string(), ok ? std::string() : error);
            });
        });
    // No job number means no answer to wait for, so Fetching() must not stay true.
    if (m_job.Job == 0)
        m_nFetching = 0;
}

void TfrmInfoMine::OnContentArrived(std::uint64_t request, bool ok, const std::string& content,
                                    const std::string& error) {
    FThread.check();
    // If mine A was request 1 and mine B then became request 2, a late answer to 1 stops here and
    // cannot overwrite B's text or clear its fetching state.
    if (request != m_nRequest)
        return;
    m_nFetching = 0;
    m_job = {};
    if (!ok) {
        if (ShowError)
            ShowError(error.empty() ? std::string("请求失败") : error);
        return;
    }
    // An answer without exactly one content element leaves the box as it is.
    if (!content.empty())
        edtContent->setPlainText(QString::fromUtf8(content));
}

void registerStartupInfoMineWindow() {
    addins::InfoMineWindowOpener() = [](addins::TInfoMineWindowArgs args) {
        // The arguments move into the window, which keeps its own list while it is open.
        core::ui::ExecWatched(new TfrmInfoMine(std::move(args)));
    };
}

}  // namespace quotes::charts::ui
