#pragma once

// The moving-average and indicator settings dialogs. Both edit working
// copies in their models (with the chart previewing while "预览修改结果" is
// checked) and write the managers only on "确定"; "放弃" and Escape restore
// the chart and leave the files alone.

#include <QDialog>

#include "widgets/dialogs/SettingsModels.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace widgets {

class TfrmMASettings : public QDialog {
public:
    TfrmMASettings(indicators::TMACfgMgr& AMgr, IMAPreview& APreview, bool AIsVol, QWidget* AOwner = nullptr);

    void showEvent(QShowEvent* AEvent) override;
    // Escape and closing the window: as "放弃".
    void reject() override;

    void btnDefaultClick();
    void btnSaveClick();
    void btnCancelClick();

    QTableWidget* vtMa = nullptr;
    QTableWidget* vtVol = nullptr;
    QCheckBox* chkPreview = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    TMASettingsModel FModel;

private:
    void BuildMa();
    void BuildVol();
    bool FBuilding = false;
    bool FClosed = false;
};

class TfrmIndicaSettings : public QDialog {
public:
    TfrmIndicaSettings(indicators::TIndexCfgMgr& AMgr, IIndicatorPreview& APreview, std::int32_t APaneIndexType,
                       QWidget* AOwner = nullptr);

    void showEvent(QShowEvent* AEvent) override;
    void reject() override;

    void btnDefaultClick();
    void btnSaveClick();
    void btnCancelClick();

    QTableWidget* vtIndicas = nullptr;
    QTableWidget* vtParams = nullptr;
    QCheckBox* chkPreview = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    TIndicaSettingsModel FModel;

private:
    void BuildParams();
    indicators::TIndexCfgMgr& FMgr;
    std::int32_t FPaneIndexType;
    std::vector<std::int32_t> FPositions;
    bool FBuilding = false;
    bool FClosed = false;
};

}  // namespace widgets
