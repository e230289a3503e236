/*
 * Fetches a subject's texts and shows them in one read-only view. InitializeForm chooses between a
 * tracking comment and a subject, queues the requests, runs them as one job and hands the
 * successful answers to the Decode methods. Those replace their own list of texts and call
 * ShowContext, which builds the view again from the stored lists.
 */
#include "quotes/filedata/ui/SubjectDetail.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "platform/text/Text.h"
#include "quotes/filedata/FileDataServices.h"
#include "quotes/filedata/ProgressJob.h"

namespace quotes::filedata {

namespace {

// A template without an item yields an empty URL instead of an error.
std::string UrlOf(const char* ATemplate, const std::vector<std::string>& AValues) {
    ZrPtr<core::IURLItem> item = FileDataUrlItem(ATemplate);
    if (!item)
        return {};
    item->setValues(AValues);
    return item->GetTheUrl();
}

}  // namespace

TfrmSubjectDetail::TfrmSubjectDetail(QWidget* AParent) : QDialog(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    redt1 = new QPlainTextEdit(this);
    redt1->setReadOnly(true);
    QFont font = redt1->font();
    font.setPointSize(10);
    redt1->setFont(font);
    // Background red 230, green 242, blue 242 for the view and the form.
    const QString style = QStringLiteral("background-color: rgb(230, 242, 242);");
    redt1->setStyleSheet(style);
    setStyleSheet(QStringLiteral("QDialog {") + style + QStringLiteral("}"));
    redt1->installEventFilter(this);
    layout->addWidget(redt1);
    resize(520, 380);
}

TfrmSubjectDetail::~TfrmSubjectDetail() = default;

void TfrmSubjectDetail::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

void TfrmSubjectDetail::InitializeForm(const std::string& ASubjectID, const std::string& AZelmCode,
                                       const std::string& AHost, std::int32_t APort,
                                       const std::string& SubjectTrackTitle, const std::string& AFollowID) {
    // Looked up only while Comm is unset, so an object assigned beforehand wins and a later call
    // reuses the one found.
    if (!Comm) {
        ZrPtr<IZrContext> context = FileDataContext();
        ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        Comm = zrCacheGet<core::IComm>(cache.get(), "vasko");
    }
    // The form's own runner comes first, then the shared one, then a plain RunJobPumping call.
    TJobRunner runner = Runner ? Runner : FileDataServices().JobRunner;
    if (!runner)
        runner = [](TProgressJob& job) { RunJobPumping(job); };
    TProgressJob job(Comm);
    // An id of blanks counts as none: "  " loads the subject, while " 12 " loads the comment and
    // is passed on untrimmed.
    const bool track = !platform::text::trim(AFollowID).empty();
    // Shared buffers: the job's items hold them too, and the answers are read from them after the
    // run.
    auto first = std::make_shared<std::string>();
    auto second = std::make_shared<std::string>();
    if (track) {
        setWindowTitle(QString::fromUtf8(SubjectTrackTitle));
        job.AddItem({AHost, APort, UrlOf("SubjectTrackContent", {"3", AFollowID}), first});
    } else {
        job.AddItem({AHost, APort, UrlOf("SubjectTrackList", {"4", ASubjectID}), first});
        job.AddItem({AHost, APort, UrlOf("SubjectAffectCause", {"5", ASubjectID, AZelmCode}), second});
    }
    // The runner must not return before the job has ended, because the job is a local variable and
    // its results are read right below.
    runner(job);
    ProgressItem item;
    if (track) {
        if (job.GetItemByOrder(0, item) && item.bSuccess)
            DecodeSubjectTrackContext(*first);
        return;
    }
    // Orders 0 and 1 follow the AddItem calls above. The answers are judged separately, so a
    // failed background request does not hold back the impact text.
    if (job.GetItemByOrder(0, item) && item.bSuccess)
        DecodeSubjectContext(*first);
    if (job.GetItemByOrder(1, item) && item.bSuccess)
        DecodeSubjectAffection(*second);
}

void TfrmSubjectDetail::DecodeSubjectContext(const std::string& AStream) {
    m_ContextSource = CS_SUBJECT;
    std::vector<TSubjectRecord> records;
    ReadSubjectAnswer(AStream, records);
    m_background.clear();
    // The first record names the window, and the remark of each record becomes one entry. An empty
    // answer clears the old background but leaves the title.
    if (!records.empty()) {
        setWindowTitle(QString::fromStdString(GetFieldValue(records.front(), "subjectname")));
        for (const auto& r : records)
            m_background.push_back(GetFieldValue(r, "remark"));
    }
    ShowContext();
}

// Leaves m_ContextSource as it is, unlike the other two Decode methods, so the view keeps the
// source set before.
void TfrmSubjectDetail::DecodeSubjectAffection(const std::string& AStream) {
    std::vector<TSubjectRecord> records;
    ReadSubjectAnswer(AStream, records);
    m_impact.clear();
    for (const auto& r : records)
        m_impact.push_back(GetFieldValue(r, "cause"));
    ShowContext();
}

void TfrmSubjectDetail::DecodeSubjectTrackContext(const std::string& AStream) {
    m_ContextSource = CS_SUBJECTTRACK;
    std::vector<TSubjectRecord> records;
    ReadSubjectAnswer(AStream, records);
    m_track.clear();
    for (const auto& r : records)
        m_track.push_back(GetFieldValue(r, "subjectcontent"));
    ShowContext();
}

// Works from the stored source and lists alone, so it can be called after any single answer and
// again after the next.
void TfrmSubjectDetail::ShowContext() {
    redt1->setPlainText(QString::fromStdString(SubjectDetailText(m_ContextSource, m_background, m_impact, m_track)));
    QTextCursor cursor = redt1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    redt1->setTextCursor(cursor);
}

}  // namespace quotes::filedata
