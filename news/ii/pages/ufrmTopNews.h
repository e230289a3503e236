#pragma once

// The top-news sheet: the most read news or announcements of a recent
// period, pulled page by page and again at each tick of its timer; never
// subscribed. Main thread only.

#include "news/ii/pages/ufrmIIBaseSheet.h"

class QComboBox;
class QLineEdit;

namespace news::ii {

class TfrmIITopNews : public TfrmIIBaseSheet {
public:
    explicit TfrmIITopNews(TZrIIPagesEnv& AEnv);

    void Init();
    void ApplySubject(const TZrIISubjectInfo& ASubject) override;
    void ApplyTopNewsConditions();
    void LoadFirstPage();
    void btnSearchClick();
    void btnHomeClick();
    void btnPageUpClick();
    void btnPageDownClick();
    void actFloatingExecute() override;

    QComboBox* cbbType;
    QComboBox* cbbTime;
    QLineEdit* edtPage;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

}  // namespace news::ii
