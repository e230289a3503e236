/*
 * Posts a typed command to the data broker and lays the decoded answer out as a table. A click or
 * Enter clears the last result, builds the request body, waits for the answer and passes it to
 * ShowAnswer, which also works alone on an answer text. The ten status labels go in pairs, a
 * caption at an even index and its value at the next odd one: 1 size, 3 version, 5 columns, 7
 * records, 9 state. Standard exceptions from sending or decoding end up as text in panel 9.
 */
#include "reportcentre/ui/URCReportTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/format/ZrFormat.h"
#include "core/http/SessionHeader.h"
#include "core/http/UHttpCommIntf.h"
#include "core/ui/OutsideText.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCRequest.h"
#include "screener/broker/PelmoResponse.h"

namespace reportcentre::ui {

namespace {

// Takes the length from the string, so a zero byte inside the text does not cut it short.
QString RtQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

}  // namespace

TfrmURCReportTest::TfrmURCReportTest(QWidget* AParent, IZrContext* AContext)
    : widgets::TfrmChildPageBase(AParent), FContext(AContext) {
    setObjectName("frmURCReportTest");
    setWindowTitle("frmURCReportTest");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pnl1 = new QWidget(this);
    pnl1->setObjectName("pnl1");
    auto* row = new QHBoxLayout(pnl1);
    row->addWidget(new QLabel("服务名称", pnl1));
    FCommand = new QLineEdit(pnl1);
    FCommand->setObjectName("edt1");
    row->addWidget(FCommand, 1);
    FGroup = new QComboBox(pnl1);
    FGroup->setObjectName("cbb1");
    // Only the data broker's own groups: the choice goes into the address.
    FGroup->addItems({"matrix", "stock"});
    // Starts on "stock", the second entry.
    FGroup->setCurrentIndex(1);
    row->addWidget(FGroup);
    FRequest = new QPushButton("请求", pnl1);
    FRequest->setObjectName("btnRequest");
    row->addWidget(FRequest);
    auto* copy = new QPushButton("btn1", pnl1);
    copy->setObjectName("btn1");
    row->addWidget(copy);
    layout->addWidget(pnl1);
    FGrid = new QTableWidget(2, 2, this);
    FGrid->setObjectName("grd1");
    layout->addWidget(FGrid, 1);
    auto* bar = new QStatusBar(this);
    bar->setObjectName("stb1");
    for (int i = 0; i < 10; ++i) {
        FPanels[i] = new QLabel(bar);
        // Odd labels hold values and get at least 80 pixels; the even ones hold the captions and
        // get 10.
        FPanels[i]->setMinimumWidth(i % 2 ? 80 : 10);
        bar->addWidget(FPanels[i]);
    }
    FPanels[0]->setText("大小");
    FPanels[2]->setText("版本");
    FPanels[4]->setText("列数");
    FPanels[6]->setText("记录数");
    FPanels[8]->setText("状态");
    layout->addWidget(bar);
    connect(FRequest, &QPushButton::clicked, this, [this] { btnRequestClick(); });
    connect(copy, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(FCommand, &QLineEdit::returnPressed, this, [this] { btnRequestClick(); });
}

ZrPtr<IZrContext> TfrmURCReportTest::PageContext() { return ZrPtr<IZrContext>(FContext); }

// An index outside 0 to 9 gives an empty text.
std::string TfrmURCReportTest::Panel(int AIndex) const {
    return AIndex >= 0 && AIndex < 10 ? FPanels[AIndex]->text().toUtf8().toStdString() : std::string();
}

// AIndex goes straight to the array and must be 0 to 9; the callers here pass the odd value
// panels.
void TfrmURCReportTest::SetPanel(int AIndex, const std::string& AText) {
    FThread.check();
    core::ui::SetOutsideText(FPanels[AIndex], RtQ(AText));
}

void TfrmURCReportTest::btn1Click() {
    // Without a context or a session the clipboard keeps its content.
    const ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    if (session)
        QApplication::clipboard()->setText(RtQ(session->GetSessionID()));
}

void TfrmURCReportTest::btnRequestClick() {
    FThread.check();
    // clear() removes the items but keeps the table's size, so the size is set back to the 2 by 2
    // of the constructor.
    FGrid->clear();
    FGrid->setColumnCount(2);
    FGrid->setRowCount(2);
    // Steps over the even panels, whose captions must stay.
    for (int i = 1; i < 10; i += 2)
        SetPanel(i, "");
    try {
        const std::string body = layout::PelmoRequestBody(FCommand->text().toUtf8().toStdString());
        // With nothing to send, the page stays cleared and the state panel blank.
        if (body.empty())
            return;
        // The developer's request form posts without the user's name.
        const layout::TURCRequestSettings settings = layout::URCRequestSettingsOf(FContext, false);
        const std::string path = "/Pelmo/DataBroker.aspx?groupname=" + FGroup->currentText().toStdString();
        const std::string answer =
            layout::URCHttpPost(settings, layout::URCServerUrl(settings, path), body, settings.MaxAnswerBytes);
        // Set before decoding, so the size shows even for an answer that cannot be read.
        SetPanel(1, std::to_string(answer.size()));
        ShowAnswer(answer);
    } catch (const std::exception& e) {
        SetPanel(9, std::string("请求失败 ") + e.what());
    }
}

void TfrmURCReportTest::ShowAnswer(const std::string& AAnswer) {
    FThread.check();
    using namespace screener::broker;
    TPelmoResponse response;
    try {
        response.Deserialize(AAnswer);
        // The figures go out before the success flag is looked at, so a failed answer that still
        // carries a report shows them too.
        if (response.Report) {
            SetPanel(3, std::to_string(response.Report->Header().Version));
            SetPanel(5, std::to_string(response.Report->Columns.size()));
            SetPanel(7, std::to_string(response.Report->RecCount()));
        }
    } catch (const std::exception& e) {
        SetPanel(9, e.what());
        return;
    }
    // Tested before the missing report, so a refused request is reported as such and not as an
    // empty report. In both cases the grid is left alone.
    if (response.ResponseHeader.IsSuccess == 0) {
        SetPanel(9, "数据请求失败");
        return;
    }
    if (!response.Report) {
        SetPanel(9, "Report 为空");
        return;
    }
    // Refers into the local response; the cells hold copies of the texts, so nothing in the grid
    // depends on it after the return.
    const TPelmoReport& report = *response.Report;
    const int columns = static_cast<int>(report.Columns.size());
    const int records = report.RecCount();
    // Row 0 holds the column names and column 0 the running number. Three columns and five records
    // make a grid of 4 by 6, and record 0 of column 1 lands in row 1, column 2.
    FGrid->setColumnCount(columns + 1);
    FGrid->setRowCount(records + 1);
    FGrid->setItem(0, 0, new QTableWidgetItem("序号"));
    for (int c = 0; c < columns; ++c)
        FGrid->setItem(0, c + 1, new QTableWidgetItem(RtQ(report.Columns[static_cast<std::size_t>(c)]->ColumnName)));
    for (int r = 0; r < records; ++r) {
        FGrid->setItem(r + 1, 0, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < columns; ++c) {
            const TPelmoReportColumn& column = *report.Columns[static_cast<std::size_t>(c)];
            // A column may hold fewer values than the record count; its remaining cells stay
            // empty.
            if (static_cast<std::size_t>(r) >= column.DataValues.size())
                continue;
            const TPelmoValue& value = column.DataValues[static_cast<std::size_t>(r)];
            QString text;
            if (column.DataType == qdtString || column.DataType == qdtChar8Date) {
                text = RtQ(TZrURCReportGrid::GetValueStrByColumnType(column.DataType, &value));
            } else {
                // Caught cell by cell, so a value that has no number does not end the filling of
                // the table.
                try {
                    // Fifteen significant digits are what a double holds reliably: 0.1 shows as
                    // "0.1" without a binary tail.
                    text = QString::number(report.GetValueAsFloat(c, r), 'g', 15);
                } catch (const std::exception&) {
                    // A type without a number (texts, memos) shows as text.
                    text = RtQ(TZrURCReportGrid::GetValueStrByColumnType(column.DataType, &value));
                }
            }
            FGrid->setItem(r + 1, c + 1, new QTableWidgetItem(text));
        }
    }
    SetPanel(9, "解析成功");
}

}  // namespace reportcentre::ui
