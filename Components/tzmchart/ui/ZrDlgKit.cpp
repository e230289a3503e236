/*
 * Builds the widgets that several dialogs share. Style pictures are painted on an off-screen
 * bitmap, turned into icons and added in enum order, so a combo's index can be cast straight to
 * the style it shows. The null-date group works directly on the caller's vector: each handler
 * changes the vector, then rebuilds the list from it and brings the Edit and Delete buttons into
 * line with the selection.
 */
#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrAllSeries.h"
#include "Components/tzmchart/uZrChartDlgRules.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/ImageCanvas.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

namespace tzmchart {

namespace {

// Reads the bitmap as rows of 32-bit pixels with no padding between them, hence the stride of
// width times 4.
QIcon iconOf(const gfx::Bitmap& b) {
    const QImage img(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(), b.width() * 4,
                     QImage::Format_RGB32);
    // The QImage only borrows the bitmap's memory; copy() gives the icon pixels of its own, since
    // the bitmap of dlgKitPictureOf is gone once that function returns.
    return QIcon(QPixmap::fromImage(img.copy()));
}

QIcon dlgKitPictureOf(int w, int h, const std::function<void(gfx::Canvas&)>& draw) {
    gfx::Bitmap b(w, h, 0xFFFFFF);
    {
        // The inner scope ends the canvas before iconOf reads the pixels, so whatever it does on
        // destruction is finished by then.
        gfx::ImageCanvas ca(b);
        draw(ca);
    }
    return iconOf(b);
}

}  // namespace

void addOkCancel(QDialog& d, QBoxLayout* root, TLanguage l, bool okIsDefault) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(pick({"确定(&O)", "&OK"}, l), &d);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(okIsDefault);
    auto* cancel = new QPushButton(pick({"取消(&C)", "&Cancel"}, l), &d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // The stretch takes up the spare width and so pushes both buttons to the right.
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    root->addLayout(row);
}

QComboBox* lineStyleCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    static constexpr const char* names[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot"};
    // The index is cast to TPenStyle for the picture and by callers for the value, so the names
    // must stay in enum order: item 1 is drawn with TPenStyle(1) and captioned psDash.
    for (int i = 0; i < 5; ++i)
        c->addItem(dlgKitPictureOf(60, 12,
                                   [i](gfx::Canvas& ca) {
                                       gfx::ScopedPen pen(ca, MakePen(0, 1, TPenStyle(i)));
                                       const gfx::Point line[2] = {{2, 6}, {58, 6}};
                                       ca.polyline(line);
                                   }),
                   QString::fromUtf8(names[i]) + QLatin1Char('\t'));
    return c;
}

QComboBox* areaStyleCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    static constexpr const char* names[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                            "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
    // The same bond between index and enum holds here for TBrushStyle; a new style has to go in at
    // its enum position, and the loop bound has to grow with it.
    for (int i = 0; i < 8; ++i)
        c->addItem(dlgKitPictureOf(24, 14,
                                   [i](gfx::Canvas& ca) {
                                       gfx::ScopedBrush b(ca, MakeBrush(0x808080, TBrushStyle(i)));
                                       gfx::ScopedPen pen(ca, MakePen(0, 1));
                                       ca.rectangle({1, 1, 23, 13});
                                   }),
                   QString::fromUtf8(names[i]));
    return c;
}

QComboBox* pointStyleCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    const std::vector<gfx::Bitmap>& symbols = PointSymbols();
    // The list follows whatever PointSymbols() holds, so the item count is not fixed here.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        c->addItem(iconOf(symbols[i]), QString::number(i));
    return c;
}

// The handlers keep a reference to `dates` but their own copies of `pickDate`. They are connected
// with the box as context, so they are dropped when the box is destroyed.
QGroupBox* nullDateGroup(QWidget* parent, TLanguage l, std::vector<std::string>& dates,
                         std::function<std::optional<double>(double)> pickDate) {
    auto* box = new QGroupBox(pick({"空值日期", "Null Date"}, l), parent);
    box->setObjectName(QStringLiteral("grpnulldate"));
    auto* row = new QHBoxLayout(box);
    auto* list = new QListWidget(box);
    list->setObjectName(QStringLiteral("listnulldate"));
    auto* add = new QPushButton(pick({"增加", "Add"}, l), box);
    add->setObjectName(QStringLiteral("btnaddnulldate"));
    auto* edit = new QPushButton(pick({"编辑", "Edit"}, l), box);
    edit->setObjectName(QStringLiteral("btneditnulldate"));
    auto* del = new QPushButton(pick({"删除", "Delete"}, l), box);
    del->setObjectName(QStringLiteral("btndeletenulldate"));
    // Rebuilds the list so that row n is dates[n], which Edit and Delete rely on, and leaves no
    // row selected. Signals are blocked meanwhile, so currentRowChanged does not run `buttons`;
    // callers must do that themselves afterwards.
    auto fill = [list, &dates] {
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& s : dates)
            list->addItem(QString::fromStdString(s));
        list->setCurrentRow(-1);
    };
    auto buttons = [list, edit, del] {
        const bool any = list->currentRow() >= 0;
        edit->setEnabled(any);
        del->setEnabled(any);
    };
    auto mmdd = [](double date) { return core::format::FormatDateTime("mm-dd", date); };
    QObject::connect(add, &QPushButton::clicked, box, [&dates, pickDate, fill, buttons, mmdd] {
        // Dates are day counts from 30 December 1899, so 1 January 1900 is 2.
        const double today = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        if (pickDate)
            if (const auto date = pickDate(today); date && AddNullDate(dates, mmdd(*date)))
                fill();
        buttons();
    });
    QObject::connect(edit, &QPushButton::clicked, box, [&dates, list, pickDate, fill, buttons, mmdd] {
        const int at = list->currentRow();
        // Covers a click without a valid row as well as an unset picker; both leave the vector
        // alone.
        if (at < 0 || at >= int(dates.size()) || !pickDate)
            return;
        // The picker opens on the entry being edited. The list is refilled only when a date was
        // chosen and EditNullDate reports success.
        if (const auto date = pickDate(NullDateToDate(dates[std::size_t(at)]));
            date && EditNullDate(dates, at, mmdd(*date)))
            fill();
        buttons();
    });
    QObject::connect(del, &QPushButton::clicked, box, [&dates, list, fill, buttons] {
        const int at = list->currentRow();
        if (at >= 0 && at < int(dates.size())) {
            dates.erase(dates.begin() + at);
            fill();
        }
        buttons();
    });
    QObject::connect(list, &QListWidget::currentRowChanged, box, buttons);
    // Sets the starting state: the existing entries are listed, and Edit and Delete are disabled
    // because nothing is selected yet.
    fill();
    buttons();
    auto* col = new QVBoxLayout;
    col->addWidget(add);
    col->addWidget(edit);
    col->addWidget(del);
    row->addWidget(list);
    row->addLayout(col);
    return box;
}

}  // namespace tzmchart
