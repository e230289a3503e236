#pragma once

// TfrmSubjectDetail: the modal form with the background and impact
// explanation of a subject, or the content of one tracking comment, in a
// read-only text view. Its requests run as one progress job. GUI thread.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "quotes/filedata/SubjectModel.h"
#include "quotes/filedata/ZrDownLoader.h"

class QPlainTextEdit;

namespace core {
class IComm;
}

namespace quotes::filedata {

class TfrmSubjectDetail : public QDialog {
public:
    explicit TfrmSubjectDetail(QWidget* AParent = nullptr);
    ~TfrmSubjectDetail() override;

    // Asks for the texts (through the runner) and fills the view.
    void InitializeForm(const std::string& ASubjectID, const std::string& AZelmCode, const std::string& AHost,
                        std::int32_t APort, const std::string& SubjectTrackTitle, const std::string& AFollowID);
    void DecodeSubjectContext(const std::string& AStream);
    void DecodeSubjectAffection(const std::string& AStream);
    void DecodeSubjectTrackContext(const std::string& AStream);
    void ShowContext();

    // The communication object (the cache's "vasko" unless set) and the runner.
    ZrPtr<core::IComm> Comm;
    TJobRunner Runner;

    QPlainTextEdit* redt1;
    TContextSource Source() const { return m_ContextSource; }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    TContextSource m_ContextSource = CS_SUBJECT;
    std::vector<std::string> m_background;
    std::vector<std::string> m_impact;
    std::vector<std::string> m_track;
};

}  // namespace quotes::filedata
