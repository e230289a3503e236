/*
 * Shows an indicator's note in a small dialog and fetches the text over HTTP on a worker thread
 * when the dialog is shown. showEvent starts the thread, Fetch requests and decodes the answer,
 * and the text returns as a posted call, because widgets belong to the GUI thread. FLock guards
 * what both threads touch: the exit flag, the done flag and the client pointer. NodeId has to be
 * set before the dialog is shown.
 */
#include "timeseries/ui/ZrTimeSeriesHelp.h"
#include "core/ui/QtLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "core/format/UILanguage.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace timeseries {

std::optional<std::string> ReadHelpNote(std::string_view AAnswer) {
    if (AAnswer.size() < 4)
        return std::nullopt;
    std::int32_t n = 0;
    std::memcpy(&n, AAnswer.data(), 4);  // little-endian on every target
    // Has to precede the casts below, where a negative n would turn into a huge length.
    if (n < 1)
        return std::string();
    // n counts UTF-16 units; the answer must hold them all.
    if ((AAnswer.size() - 4) / 2 < static_cast<std::size_t>(n))
        return std::nullopt;
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    // The low byte comes first: bytes 2D 4E give U+4E2D. The casts to unsigned char keep a byte
    // above 7F from spreading its sign into the upper half.
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(AAnswer[4 + 2 * i]) |
                                         (static_cast<unsigned char>(AAnswer[5 + 2 * i]) << 8));
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
}

std::string HelpNotePath(std::uint32_t ANodeId, bool AChinese) {
    return "/PelmoUIService/TreeNodeHelp.aspx?id=1&nodeid=" + std::to_string(ANodeId) +
           (AChinese ? "&lan=c" : "&lan=e");
}

TfrmTimeSeriesIndictorHelp::TfrmTimeSeriesIndictorHelp(std::string AServer, TClientFactory AClients, QWidget* AParent)
    : QDialog(AParent), FServer(std::move(AServer)), FClients(std::move(AClients)) {
    setObjectName(QStringLiteral("frmTimeSeriesIndictorHelp"));
    if (QCoreApplication::instance())
        FTarget.setHostExecutor(&core::QtLoopHostPost, QCoreApplication::instance());
    FMemo = new QPlainTextEdit(this);
    FMemo->setObjectName(QStringLiteral("MemoNote"));
    FMemo->setReadOnly(true);
    FClose = new QPushButton(this);
    FClose->setObjectName(QStringLiteral("BtnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addWidget(FClose, 0, Qt::AlignRight);
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
    // A closed window takes no answer.
    connect(this, &QDialog::finished, this, [this] { StopFetch(); });
    resize(420, 300);
}

TfrmTimeSeriesIndictorHelp::~TfrmTimeSeriesIndictorHelp() {
    // Invalidated first, so a note already posted finds no window. The join must finish before the
    // members go, as Fetch uses them, and destroying a joinable std::thread would end the program.
    FWeak.invalidate();
    StopFetch();
    if (FWorker.joinable())
        FWorker.join();
}

std::string TfrmTimeSeriesIndictorHelp::Note() const { return FMemo->toPlainText().toStdString(); }

bool TfrmTimeSeriesIndictorHelp::IsIdle() const {
    std::lock_guard lock(FLock);
    return FDone;
}

void TfrmTimeSeriesIndictorHelp::StopFetch() {
    std::lock_guard lock(FLock);
    FExiting = true;
    if (FClient)
        FClient->Stop();
}

void TfrmTimeSeriesIndictorHelp::showEvent(QShowEvent* AEvent) {
    const bool chinese = core::format::IsChineseUILanguage();
    setWindowTitle(QString::fromStdString(PickByLanguage("说明", "Note")));
    FClose->setText(QString::fromStdString(PickByLanguage("关闭(&O)", "Cl&ose")));
    QDialog::showEvent(AEvent);
    // Assigning to a joinable std::thread ends the program, so an earlier run is joined first. The
    // flags are reset only after that; otherwise the old run could see FExiting cleared and carry
    // on.
    if (FWorker.joinable())
        FWorker.join();
    {
        std::lock_guard lock(FLock);
        FExiting = false;
        FDone = false;
    }
    // The address is built here, on the GUI thread, so the worker never reads NodeId.
    FWorker = std::thread(
        [this, url = DataServerUrl(FServer, HelpNotePath(NodeId, chinese))]() mutable { Fetch(std::move(url)); });
}

void TfrmTimeSeriesIndictorHelp::Fetch(std::string AUrl) {
    struct TDone {
        TfrmTimeSeriesIndictorHelp& W;
        // Runs on each way out of Fetch, so FDone is set after an early return or an exception
        // too.
        ~TDone() {
            std::lock_guard lock(W.FLock);
            W.FClient = nullptr;
            W.FDone = true;
        }
    } done{*this};
    std::unique_ptr<core::TZrHTTPClientWrapper> client =
        FClients ? FClients() : std::make_unique<core::TZrHTTPClientWrapper>();
    std::string answer;
    try {
        {
            std::lock_guard lock(FLock);
            // The test and the publishing of the client share one lock. StopFetch therefore either
            // comes first and the request is never made, or finds the client and stops it.
            if (FExiting)
                return;
            FClient = client.get();
        }
        client->Get(AUrl, answer);
    } catch (const std::exception& e) {
        std::lock_guard lock(FLock);
        // Once the window is closing, a failure is the expected result of the stopped transfer and
        // is not logged.
        if (!FExiting)
            TimeSeriesLog(std::string("Request Help data failure, Exception : ") + e.what());
        return;
    }
    {
        std::lock_guard lock(FLock);
        if (FExiting)
            return;
    }
    if (answer.empty()) {
        TimeSeriesLog("Return zero AStream Size");
        return;
    }
    const std::optional<std::string> note = ReadHelpNote(answer);
    if (!note) {
        TimeSeriesLog("HandleResponseStream failure, Exception : the answer is shorter than its length");
        return;
    }
    // The text travels as a copy. The window may have closed since the last test of FExiting,
    // hence the look at isVisible when the call arrives.
    FTarget.handle().post(FWeak.ref(), [text = *note](TfrmTimeSeriesIndictorHelp& AWindow) {
        if (AWindow.isVisible())
            AWindow.FMemo->appendPlainText(QString::fromStdString(text));
    });
}

}  // namespace timeseries
