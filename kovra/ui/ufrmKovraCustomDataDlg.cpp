/*
 * Edits the observations of one indicator in a grid and saves them through callbacks that the
 * caller supplies. The caller fills in Indicate, TableName and a save callback before showing the
 * dialog, because showEvent hands them to the grid, binds it and starts with the save button
 * disabled. An edit in the grid enables that button, and btnOKClick then merges the rows into
 * Indicate and sends it on. SaveOnStore takes precedence over UpdateNode: with it the dialog
 * closes from the store's answer, otherwise from the click itself.
 */
#include "kovra/ui/ufrmKovraCustomDataDlg.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/uZrKovraCustomDataGrid.h"

namespace kovra {

namespace {

QString dataDlgText(const char* ACn, const char* AEn) { return QString::fromUtf8(SelectTextByLanguage(ACn, AEn)); }

}  // namespace

TfrmKovraCustomDataDlg::TfrmKovraCustomDataDlg(QWidget* AParent) : QDialog(AParent) {
    setObjectName(QStringLiteral("TfrmKovraCustomDataDlg"));
    resize(540, 560);
    auto* layout = new QVBoxLayout(this);
    auto* Panel1 = new QWidget(this);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    FGrid = new TZrKovraCustomDataGrid(Panel1);
    panel->addWidget(FGrid);
    layout->addWidget(Panel1, 1);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* AName) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(AName));
        // QDialog makes its push buttons auto-default, so without this the Enter key could press
        // one while the user works in the grid.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnNewObs = button("btnNewObs");
    btnDelObs = button("btnDelObs");
    btnShowBlank = button("btnShowBlank");
    buttons->addStretch(1);
    btnOK = button("btnOK");
    btnCancel = button("btnCancel");
    layout->addLayout(buttons);
    FGrid->OnGridEditEvent = [this] { btnOK->setEnabled(true); };
    connect(btnNewObs, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { FGrid->DoNewObs(); }); });
    connect(btnDelObs, &QPushButton::clicked, this, [this] { core::Guarded(this, [&] { FGrid->DoDelete(); }); });
    connect(btnShowBlank, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            FGrid->SetIsShowBlank(!FGrid->IsShowBlank());
            showBlankText();
        });
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        core::Guarded(this, [&] {
            if (btnOKClick())
                accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    showBlankText();
}

void TfrmKovraCustomDataDlg::showBlankText() {
    // The caption names what the next click does, so it reads Hide Blank while blank rows are
    // shown.
    btnShowBlank->setText(FGrid->IsShowBlank() ? dataDlgText("隐藏空行", "Hide Blank")
                                               : dataDlgText("显示空行", "Show Blank"));
}

void TfrmKovraCustomDataDlg::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    setWindowTitle(dataDlgText("手工编辑", "Manual Edit"));
    btnNewObs->setText(dataDlgText("扩充样本", "Expand Sample"));
    btnDelObs->setText(dataDlgText("删除样本", "Delete Sample"));
    btnOK->setText(dataDlgText("保存(&S)", "&Save"));
    btnCancel->setText(dataDlgText("取消(&C)", "&Cancel"));
    showBlankText();
    SetFormFontByLanguage(this);
    FGrid->setFont(font());
    FGrid->SetIndicate(Indicate);
    FGrid->SetTableName(TableName);
    btnOK->setEnabled(false);
    FGrid->Bind();
    FGrid->DoSortColumn(1, TZrKovraDataGridSortType::dgsAsc);
    // Qt counts rows and columns from 0, so the cell selected is in the second row and third
    // column; with nothing displayed the selection is left alone.
    if (FGrid->Model().DisplayCount() > 0)
        FGrid->setCurrentIndex(FGrid->model()->index(1, 2));
    // Once the dialog is up the grid has the keys (showing gives them to the
    // first button otherwise).
    FGrid->setFocus();
    // Runs once the event loop is reached again, after the focus change that showing makes; with
    // the grid as context, the call is dropped if the grid is destroyed first.
    QTimer::singleShot(0, FGrid, [grid = FGrid] { grid->setFocus(); });
}

bool TfrmKovraCustomDataDlg::btnOKClick() {
    if (!Indicate)
        return false;
    // Observations on dates without a row stay; the rows set or remove theirs.
    FGrid->Model().MergeInto(*Indicate);
    Indicate->Update();
    Indicate->Props.UpdateDate = static_cast<std::uint16_t>(KovraToday());
    if (SaveOnStore) {
        // The store gets its own copy, observations included, so its work on another thread does
        // not use the caller's indicator.
        auto copy = std::make_shared<TZrKovraCustomIndicate>();
        copy->CopyFrom(*Indicate, true);
        btnOK->setEnabled(false);
        // The answer may come after the dialog is destroyed; the QPointer is null by then, where a
        // plain this would dangle.
        SaveOnStore(copy, [self = QPointer<TfrmKovraCustomDataDlg>(this)](bool AOk, const std::string& AReason) {
            if (!self)
                return;  // cancelled while the store had the copy
            core::Guarded(self.data(), [&] {
                if (AOk) {
                    self->accept();
                    return;
                }
                self->tellSaveRefused(AReason);
                self->btnOK->setEnabled(true);
            });
        });
        // False here means no answer yet: the click handler must not close the dialog, since the
        // callback does that.
        return false;
    }
    std::string reason;
    bool saved = false;
    try {
        // An unset UpdateNode counts as a refusal with an empty reason; an exception gives its
        // text as the reason.
        saved = UpdateNode && UpdateNode(*Indicate);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (saved)
        return true;
    tellSaveRefused(reason);
    return false;
}

void TfrmKovraCustomDataDlg::tellSaveRefused(const std::string& AReason) {
    ShowLanguageMessageBoxEx("指标数据编辑失败!" + AReason, "Failed to edit indicator data!" + AReason, "手工编辑",
                             miInformation, "Manual Edit");
}

}  // namespace kovra
