/*
 * Implements the floating grid of drawing tools and the small box that asks for a mark's text. One
 * table drives the grid: it gives each button its place, hint, picture and tool number, and
 * clicks, pictures and the pressed state all go through it. Choices pass from the picker to the
 * pane through m_pBase, which may be null. The text box keeps its result in FEditingText, which an
 * accepted OK replaces.
 */
#include "quotes/charts/ui/UserDrawForms.h"

#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/gfx/ImageList.h"
#include "quotes/charts/KLineDialogs.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <exception>

namespace quotes::charts::ui {

namespace {

QString userDrawFormsQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Handlers run from Qt signals: nothing may escape them.
template <class F>
void userDrawFormsGuarded(F&& f) {
    core::Guarded(nullptr, std::forward<F>(f));
}

// Rows and columns count from 1; image is an index into the frame's pictures.
struct TButtonInfo {
    int row, col;
    const char* hint;
    int image;
    int tool;  // -1: a plain button
};
// The entries must stay in the order of TButton, whose values index this table. The tool numbers
// follow another order: the third button, btnDirection, is tool 7.
constexpr TButtonInfo kButtons[] = {
    {1, 1, "普通状态", 30, 0},  {1, 2, "线段", 31, 1},          {1, 3, "趋势线", 38, 7},
    {2, 1, "速阻线", 37, 6},    {2, 2, "甘氏线", 33, 3},        {2, 3, "平行线", 34, 4},
    {3, 1, "黄金分割", 32, 2},  {3, 2, "波段线", 39, 8},        {3, 3, "比例线", 40, 9},
    {4, 1, "线性回归", 41, 10}, {4, 2, "线性回归区域", 42, 11}, {4, 3, "线性回归通道", 43, 12},
    {5, 1, "文字", 35, 5},      {5, 2, "删除", 36, -1},         {5, 3, "清空", 44, -1},
};
// Steps of 26 are a 20-pixel button and a gap of 6.
constexpr int kColumnLeft[] = {8, 34, 60};
constexpr int kRowTop[] = {8, 34, 60, 86, 112};

}  // namespace

TChartsUiMessageFn& ChartsUiMessage() {
    // Returned by reference, so a caller can replace the function, or empty it, which btnOKClick
    // checks for.
    static TChartsUiMessageFn fn = [](QWidget* owner, const std::string& text, const std::string& caption) {
        core::ui::ShowBox(owner, core::ui::BoxKind::Information, userDrawFormsQ(caption), userDrawFormsQ(text));
    };
    return fn;
}

// ---- the picker ----

TfrmUserDrawTypeSelect::TfrmUserDrawTypeSelect(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(userDrawFormsQ("绘图"));
    setFixedSize(86, 142);
    for (int i = 0; i < kButtonCount; ++i) {
        const TButtonInfo& info = kButtons[i];
        auto* b = new QToolButton(this);
        // For example btnDeleteAll, at row 5 and column 3, gets x 60 and y 112.
        b->setGeometry(kColumnLeft[info.col - 1], kRowTop[info.row - 1], 20, 20);
        b->setToolTip(core::ui::PlainToolTip(userDrawFormsQ(info.hint)));
        b->setCheckable(info.tool >= 0);
        const auto which = static_cast<TButton>(i);
        connect(b, &QToolButton::clicked, this, [this, which] {
            userDrawFormsGuarded([&] {
                if (which == btnRemove)
                    btnRemoveClick();
                else if (which == btnDeleteAll)
                    btnDeleteAllClick();
                else
                    ToolClick(which);
            });
        });
        m_buttons[static_cast<std::size_t>(i)] = b;
    }
    // Comes after the loop because it calls setChecked on the tool buttons, which must exist by
    // then.
    SetLineType(0);
}

void TfrmUserDrawTypeSelect::InitFrame() {
    FThread.check();
    if (!m_imglist)
        return;
    const gfx::Color mask = m_imglist->transparentColor();
    for (int i = 0; i < kButtonCount; ++i) {
        const gfx::Bitmap* b = m_imglist->image(kButtons[i].image);
        if (!b)
            continue;
        // In ARGB32 each row is an array of QRgb, so the loop can write pixels directly and give
        // the mask colour an alpha of 0.
        QImage image(b->width(), b->height(), QImage::Format_ARGB32);
        for (int y = 0; y < b->height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < b->width(); ++x) {
                const gfx::Color c = b->pixel(x, y);
                row[x] = c == mask ? qRgba(0, 0, 0, 0) : QRgb(gfx::Bitmap::toNative(c));
            }
        }
        m_buttons[static_cast<std::size_t>(i)]->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

// Answers -1 for the two delete buttons and for values past the table; btnText gives 5.
int TfrmUserDrawTypeSelect::ToolOf(TButton b) { return b < kButtonCount ? kButtons[b].tool : -1; }

void TfrmUserDrawTypeSelect::SetLineType(int AValue) {
    FThread.check();
    // The value is kept even if no button has it: 13 raises all the buttons and LineType() still
    // answers 13.
    FLineStyle = AValue;
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtons[i].tool >= 0)
            m_buttons[static_cast<std::size_t>(i)]->setChecked(kButtons[i].tool == AValue);
}

// A click on the tool already in use makes Qt raise its checkable button; SetLineType presses it
// again, so one tool stays down.
void TfrmUserDrawTypeSelect::ToolClick(TButton b) {
    FThread.check();
    const int tool = ToolOf(b);
    if (tool < 0)
        return;
    // One tool button down at a time; the pane is not told back, the
    // pressed button already shows the choice.
    SetLineType(tool);
    if (m_pBase)
        m_pBase->SetUserDrawType(tool, false);
}

void TfrmUserDrawTypeSelect::btnRemoveClick() {
    FThread.check();
    if (!m_pBase)
        return;
    m_pBase->DeleteCurrentLine();
    // This handler leaves the pressed button alone, so it passes true where ToolClick passes
    // false.
    m_pBase->SetUserDrawType(0, true);
}

void TfrmUserDrawTypeSelect::btnDeleteAllClick() {
    FThread.check();
    if (!m_pBase)
        return;
    // Same order as in btnRemoveClick: delete first, then go back to tool 0.
    m_pBase->DeleteAllUserLine();
    m_pBase->SetUserDrawType(0, true);
}

void TfrmUserDrawTypeSelect::closeEvent(QCloseEvent* e) {
    userDrawFormsGuarded([&] {
        // Closing the picker ends drawing: the pane goes back to tool 0 first and then leaves
        // drawing mode. The base class still gets the event after the guarded part.
        if (m_pBase) {
            m_pBase->SetUserDrawType(0, true);
            m_pBase->SetUserDraw(false);
        }
    });
    QWidget::closeEvent(e);
}

// ---- the text box ----

TfrmUserDrawTextInput::TfrmUserDrawTextInput(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(userDrawFormsQ("请输入文字"));
    setFixedSize(300, 90);
    setFont(QFont(QStringLiteral("Tahoma")));
    edtText = new QLineEdit(this);
    edtText->setGeometry(16, 16, 268, 22);
    // A text mark holds 20 UTF-16 units, which is what the edit counts.
    edtText->setMaxLength(20);
    btnOK = new QPushButton(userDrawFormsQ("确定"), this);
    btnOK->setGeometry(120, 52, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(userDrawFormsQ("取消"), this);
    btnCancel->setGeometry(209, 52, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, [this] { userDrawFormsGuarded([&] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { userDrawFormsGuarded([&] { btnCancelClick(); }); });
}

void TfrmUserDrawTextInput::SetEditingText(const std::string& v) {
    FThread.check();
    // Kept as given until OK is accepted, so a cancel still answers the old text. The edit cuts a
    // text beyond its 20 units; this copy stays whole.
    FEditingText = v;
    edtText->setText(userDrawFormsQ(v));
}

void TfrmUserDrawTextInput::btnOKClick() {
    FThread.check();
    // Spaces around the text are dropped before the test, so a text of blanks counts as empty: it
    // brings the message and a reject, and FEditingText stays as it was.
    const QString t = edtText->text().trimmed();
    if (t.isEmpty()) {
        if (ChartsUiMessage())
            ChartsUiMessage()(nullptr, "请输入有效的信息", "提示");
        reject();
        return;
    }
    FEditingText = t.toStdString();
    accept();
}

}  // namespace quotes::charts::ui
