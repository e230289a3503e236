#pragma once

// The page that an information-page command opens until the information
// pages' sheets arrive: one rolling information grid on the command's
// subject of FinanceDisplays.xml, filled by a pull when opened and by the
// pushes of its subscription after that. GUI thread only.

#include <memory>
#include <string>

#include "news/ii/uZrIIInstanceManager.h"
#include "widgets/pages/ufrmChildPageBase.h"

class QTimer;

namespace widgets {
class TZrF9DataGridView;
}

namespace news::ii {

class TZrIIGrid;
struct TZrIISubjectInfo;

class TfrmIIPlainPage : public widgets::TfrmChildPageBase {
public:
    // AManager: the owner of the receiver; the page keeps it only weakly, so
    // a page Qt frees after the add-in has gone touches nothing freed.
    TfrmIIPlainPage(QWidget* AParent, IZrContext* AContext, std::weak_ptr<TZrIIInstanceManager> AManager,
                    const std::string& ACommand);
    ~TfrmIIPlainPage() override;

    // Pulls the first page again and (re)subscribes the grid.
    void LoadData();
    TZrIIGrid& Grid();
    const std::string& Command() const { return FCommand; }

protected:
    ZrPtr<IZrContext> PageContext() override;

private:
    // The first sheet that names a condition (its server and command), else
    // the subject itself; the command's "name:value" pairs become the
    // subscription's conditions.
    void ApplySubject(const TZrIISubjectInfo& ASubject, const TZrIIConfigManager& AConfig);
    void Changed();

    IZrContext* FContext;
    std::weak_ptr<TZrIIInstanceManager> FManager;
    std::string FCommand;
    widgets::TZrF9DataGridView* FView;
    TZrIIGrid* FGrid;
    QTimer* FRollingTimer;
    int FSubjectPageCount = 10;
};

// The running program's owner of the information pages until their global
// manager arrives: the instance manager and the message target that topic
// answers come through. Made when the first information-page command runs.
class TZrIIPlainPages {
public:
    explicit TZrIIPlainPages(ZrPtr<IZrCache> ACache);
    ~TZrIIPlainPages();
    TZrIIPlainPages(const TZrIIPlainPages&) = delete;
    TZrIIPlainPages& operator=(const TZrIIPlainPages&) = delete;

    // The command's page in the context's master page (made on first use),
    // activated and loaded.
    void Execute(IZrContext* AContext, const std::string& ACommand);

private:
    std::unique_ptr<platform::MsgTarget> FMain;
    std::shared_ptr<TZrIIInstanceManager> FManager;
};

}  // namespace news::ii
