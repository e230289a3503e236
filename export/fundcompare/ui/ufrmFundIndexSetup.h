#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "export/fundcompare/FundCompareConfig.h"
#include "platform/thread/ThreadAffinity.h"

class QLabel;
class QPushButton;
class QTreeWidget;

// The index setup ("指标管理"): the family's index functions as a check
// tree with each function's value for one product drawn beside its name,
// and the user's choice saved as the selected-index file. Main thread only.
namespace fundcompare::ui {

// Where a function's value is drawn: this far right of its name's left edge.
inline constexpr int kValueOffset = 400;

class TfrmFundIndexSetup : public QDialog {
public:
    explicit TfrmFundIndexSetup(QWidget* AOwner = nullptr);
    ~TfrmFundIndexSetup() override;

    // Shows the setup for one product and starts its value query.
    bool IsQuerySuccess(const std::string& AZelmCode, const std::string& AFundName);
    // The family's file and label, the configuration, the saved choice and
    // the tree. A missing configuration throws.
    void InitForm();
    // The manager's index list from the ticks of the family's saved choice
    // (or its defaults), through a setup never shown.
    static void AssembleSavedChoice();

    void btnOKClick();
    void btnCancelClick();
    void btnDefaultClick();

    QTreeWidget* ctIndexTree;
    QLabel* lbName;
    QLabel* lbFundName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnDefault;

    const std::filesystem::path& SelectedFileName() const { return FSelectedFileName; }
    // The values drawn at the last paint, with where (for tests).
    struct TDrawnValue {
        std::string Text;
        int X, Y;
        int NameLeft;
    };
    const std::vector<TDrawnValue>& DrawnValues() const { return FDrawn; }
    void RecordDrawn(TDrawnValue AValue) { FDrawn.push_back(std::move(AValue)); }
    void ClearDrawn() { FDrawn.clear(); }

private:
    void FillTree();

    std::filesystem::path FUserPath;
    std::string FZelmCode;
    std::string FFundName;
    std::unique_ptr<TConfigManager> FConfig;
    std::vector<std::string> FSelectedList;
    std::filesystem::path FSelectedFileName;
    std::vector<TDrawnValue> FDrawn;
    platform::ThreadAffinity FThread;
};

}  // namespace fundcompare::ui
