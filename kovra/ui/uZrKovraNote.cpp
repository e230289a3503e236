/*
 * Shows one indicator's note in a read-only memo, filled when the dialog is first shown. showEvent
 * picks the source: a user indicator already in the loaded user tree is read at once, anything
 * else goes to startThread, which asks the user-data store or the tree server on a detached
 * thread. That thread works on copies and shared flags, and posts its text to the Qt loop, where a
 * weak handle and the exit flag decide whether it still reaches the memo.
 */
#include "kovra/ui/uZrKovraNote.h"

#include <QApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/uZrKovraSearch.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "kovra/ui/IKovraMainFrame.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

// Called from the request threads as well as from the main thread, so it touches nothing of the
// form.
void noteLog(const std::string& AText) { TZrKovraLog::CreateLog().AddOneLog(AText); }

}  // namespace

TfrmKovraNote::TfrmKovraNote(IZrContext* AContext, QWidget* AParent) : QDialog(AParent), FContext(AContext) {
    setObjectName(QStringLiteral("TfrmKovraNote"));
    resize(457, 266);
    auto* layout = new QVBoxLayout(this);
    MemoNote = new QPlainTextEdit(this);
    MemoNote->setObjectName(QStringLiteral("MemoNote"));
    MemoNote->setReadOnly(true);
    MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnClose = new QPushButton(this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setDefault(true);
    layout->addWidget(MemoNote, 1);
    layout->addWidget(BtnClose, 0, Qt::AlignRight);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Without a context there are no connection settings to apply, so a plain client is made.
    // Assigning another function before the form is shown replaces this default.
    MakeClient = [this]() -> std::unique_ptr<core::TZrHTTPClientWrapper> {
        if (!FContext)
            return std::make_unique<core::TZrHTTPClientWrapper>();
        return CreateKovraHTTPClient(*FContext);
    };
}

// The flag is raised before the client is stopped, so a request that returns because of the stop
// already finds it set and delivers nothing. The thread holds its own reference to the client,
// which therefore outlives the form if need be.
TfrmKovraNote::~TfrmKovraNote() {
    *FIsExitting = true;
    if (FClient)
        FClient->Stop();
}

void TfrmKovraNote::done(int AResult) {
    // A late answer is not shown on a closed form.
    *FIsExitting = true;
    QDialog::done(AResult);
}

void TfrmKovraNote::addNote(const std::string& ANote) {
    if (!ANote.empty())
        MemoNote->appendPlainText(QString::fromStdString(ANote));
}

void TfrmKovraNote::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(QString::fromUtf8(SelectTextByLanguage("说明", "Note")));
    BtnClose->setText(QString::fromUtf8(SelectTextByLanguage("关闭(&O)", "Cl&ose")));
    SetFormFontByLanguage(this);
    // The request is made once per form: showing it again only refreshes the captions and the
    // font.
    if (FStarted)
        return;
    *FIsExitting = false;
    // An owner of 0 means a catalogue indicator and passes. With CurrentUserID 7, owner 7 passes
    // too, while owner 9 leaves the memo empty and starts no request.
    if (FOwnerID != 0 && FOwnerID != CurrentUserID)
        return;
    // The loaded tree is tried first, since it answers without a thread. If no tree is loaded or
    // it lacks the id, the store is asked instead.
    if (FOwnerID != 0 && FMainFrame)
        if (TZrKovraCustomTree* tree = FMainFrame->LoadedCustomTree())
            if (TZrKovraCustomIndicate* own = tree->IndicateById(FNodeId)) {
                addNote(own->IndicateNote());
                return;
            }
    startThread(FOwnerID != 0);
}

// Starts the one request of the form. All that the thread needs is copied or shared before it
// starts, because the form may be destroyed while it runs.
void TfrmKovraNote::startThread(bool AIsCustom) {
    QPointer<TfrmKovraNote> self(this);
    const auto deliver = [self, exiting = FIsExitting](std::string ANote) {
        // A thread that outlives the application finds the loop closed.
        core::PostToQtLoop([self, exiting, note = std::move(ANote)] {
            // Checked on the main thread, just before the memo is touched: the form may have
            // closed between the posting of the answer and this moment.
            if (!self || *exiting)
                return;
            try {
                self->addNote(note);
            } catch (const std::exception& e) {
                noteLog(core::format::Format("Update UI failure, Exception : %s", {std::string(e.what())}));
            }
        });
    };
    FStarted = true;
    *FDone = false;
    if (AIsCustom) {
        TZrKovraCustomDataAdapter* adapter = Adapter;
        const std::int64_t id = FNodeId;
        std::thread([adapter, id, deliver, done = FDone] {
            try {
                // Without an adapter, or for an id that the store does not hold, nothing is
                // delivered and the memo stays empty.
                if (adapter && adapter->IsIndicatorExists(id))
                    if (const auto own = adapter->GetIndicator(id))
                        deliver(own->IndicateNote());
            } catch (const std::exception& e) {
                // The store's failures leave the memo empty.
                noteLog(std::string("Request Note data failure, Exception : ") + e.what());
            }
            *done = true;
        }).detach();
        return;
    }
    std::string address = ServerAddress;
    if (address.empty() && FContext)
        address = GetKovraServerAddress(*FContext);
    const std::string url = KovraNoteUrl(address, FNodeId, core::format::UILanguageID());
    // Shared between the form, whose destructor stops it, and the thread, which reads through it.
    // With an empty MakeClient the thread gets no client and ends with an empty answer.
    FClient = MakeClient ? std::shared_ptr<core::TZrHTTPClientWrapper>(MakeClient()) : nullptr;
    std::thread([url, client = FClient, exiting = FIsExitting, deliver, done = FDone] {
        try {
            std::string answer;
            if (client)
                client->Get(url, answer);
            // A form that is closing often means a stopped request, so its empty answer is not
            // logged as a failure.
            if (!*exiting) {
                if (answer.empty()) {
                    noteLog("Return zero AStream Size");
                } else {
                    std::string note;
                    try {
                        // The answer is a zip archive: its first entry is unpacked, then decoded.
                        // If either step throws, the note stays empty and addNote later ignores
                        // it.
                        note = DecodeKovraNoteAnswer(UnZipStreamFirstEntry(answer));
                    } catch (const std::exception& e) {
                        noteLog(core::format::Format("HandleResponseStream failure, Exception : %s",
                                                     {std::string(e.what())}));
                    }
                    if (!*exiting)
                        deliver(std::move(note));
                }
            }
        } catch (const std::exception& e) {
            noteLog(core::format::Format("Request Note data failure, Exception : %s", {std::string(e.what())}));
        }
        *done = true;
    }).detach();
}

}  // namespace kovra
