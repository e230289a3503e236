#pragma once

// The index bar dialogs: TfrmIndexConfig chooses and orders the securities
// of one index bar, TfrmCommonUserConfig is the general two-list chooser and
// TfrmHqIndexConfig the same with one tab per scroll container. The
// choosing rules live in the models; these windows show them.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "widgets/dialogs/IndexBarConfig.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace widgets {

// The two list boxes and their buttons, shared by the three dialogs.
struct TChooserControls {
    QListWidget* lsbAvailable = nullptr;
    QListWidget* lsbChosen = nullptr;
    QPushButton* btnSelAll = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnDelAll = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmIndexConfig : public QDialog {
public:
    explicit TfrmIndexConfig(QWidget* AOwner = nullptr);

    // The candidates: codes the look-up knows, in order.
    void SetAllIndexList(const std::vector<std::string>& ACodes,
                         const std::function<ZrPtr<IZrSecurity>(const std::string&)>& ALookup);
    void SetShowIndexList(const std::vector<std::string>& ACodes);
    std::vector<std::string> ShowIndexList() const { return FModel.ShowIndexList(); }

    void showEvent(QShowEvent* AEvent) override;

    QLabel* lblSelIndex = nullptr;
    TChooserControls c;
    TIndexConfigModel FModel;

private:
    void Refresh();
};

class TfrmCommonUserConfig : public QDialog {
public:
    explicit TfrmCommonUserConfig(QWidget* AOwner = nullptr);

    void InitUnSelectedItems(const TZrCommonConfigItems* AItems);
    void InitSelectedItems(const TZrCommonConfigItems* AItems);
    void GetSelectedItems(TZrCommonConfigItems* AItems) const;
    void GetSelectedCaptions(std::vector<std::string>* ACaptions) const;
    void GetSelectedMemos(std::vector<std::string>* AMemos) const;
    void GetSelectedTags(std::vector<std::uint32_t>* ATags) const;

    QLabel* lblUnSelItems = nullptr;
    QLabel* lblSelItems = nullptr;
    TChooserControls c;
    TTwoListChooser<TZrCommonConfigItem> Lists;

private:
    void Refresh();
};

class TfrmHqIndexConfig : public QDialog {
public:
    explicit TfrmHqIndexConfig(THqIndexConfigModel& AModel, QWidget* AOwner = nullptr);

    void showEvent(QShowEvent* AEvent) override;
    void accept() override;

    QTabBar* tbcIndexConfig = nullptr;
    TChooserControls c;

private:
    void Refresh();
    THqIndexConfigModel& FModel;
};

// Makes the container's dialog run as TfrmHqIndexConfig (the program calls
// it once its Qt side is up).
void InstallHqIndexConfigDialog(QWidget* AOwner = nullptr);

}  // namespace widgets
