/*
 * Hosts the chart core in a Qt widget. The chart, tool and water pictures live in three bitmaps of
 * equal size that paintEvent stacks; the core gets canvases on the first two through SetCanvases,
 * and these must be withdrawn before a bitmap or canvas is replaced. Mouse positions are shifted
 * by the tool panel's height, passed to the core's tool methods and followed by a cursor sync and
 * an update. Draw and Repaint sync the series list before sizing the layers, since the list takes
 * its width from them. Picture exports combine the chart and water layers and leave the tool layer
 * out.
 */
#include "Components/tzmchart/ui/TZMChart.h"

#include "Components/tzmchart/ui/ZrBottomAxisDlg.h"
#include "Components/tzmchart/ui/ZrChartDlg.h"
#include "Components/tzmchart/ui/ZrFeatureDlg.h"
#include "Components/tzmchart/ui/ZrLeftAxisDlg.h"
#include "Components/tzmchart/ui/ZrSelectChartDlg.h"
#include "Components/tzmchart/ui/ZrSeriesDlg.h"
#include "Components/tzmchart/ui/ZrTitleLegendDlg.h"
#include "Components/tzmchart/ui/ZrWater.h"
#include "core/contracts/ZrExceptions.h"
#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "platform/gfx/ImageCanvas.h"

#include <algorithm>
#include <fstream>

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace tzmchart {

namespace {

// Wraps the bitmap's pixels without copying them, so the image is valid only while the bitmap
// lives and keeps its buffer. Rows are packed at four bytes a pixel: a width of 100 gives a stride
// of 400.
QImage view(const gfx::Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(const_cast<gfx::Bitmap&>(b).bits()), b.width(), b.height(),
                  b.width() * 4, QImage::Format_RGB32);
}

// A layer over the ones below: its white pixels let them show through.
QImage keyed(const gfx::Bitmap& b) {
    // RGB32 ignores its top byte, but the mask compares whole pixels. Converting first sets that
    // byte to 255, so white reads 0xFFFFFFFF and equals qRgb(255, 255, 255). It also leaves the
    // layer itself unchanged.
    QImage img = view(b).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = img.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor);
    img.setAlphaChannel(mask);
    return img;
}

// Whether a layer holds any pixel that is not white (a white one shows nothing).
bool anyInk(const gfx::Bitmap& b) {
    const QImage img = view(b);
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The top byte is masked off, so 0x00FFFFFF and 0xFFFFFFFF both count as white. The scan
        // stops at the first other pixel; only a blank layer is read to its end.
        for (int x = 0; x < w; ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                return true;
    }
    return false;
}

QString chartQ(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Our own button glyphs: a framed tile with the button's number.
QIcon glyph(int i) {
    QPixmap pm(22, 22);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(2, 2, 17, 17);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRect(2, 2, 18, 18), Qt::AlignCenter, QString::number(i));
    return QIcon(pm);
}

// The "Delete" cursor: a cross of two thick strokes.
QCursor deleteCursor() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(2, 2, 13, 13);
    p.drawLine(13, 2, 2, 13);
    return QCursor(pm, 8, 8);
}

// The deep copy lets the result outlive its bitmap. The export methods depend on this, as they
// pass the temporary that CompositeBitmap returns.
QImage toQImage(const gfx::Bitmap& b) { return view(b).copy(); }

}  // namespace

TZMChart::TZMChart(QWidget* parent)
    : QWidget(parent), FList(new QListWidget(this)), FClickTimer(new QTimer(this)), FWater(std::make_unique<TWater>()) {
    // An empty function installs the default warning box.
    SetNotifier({});
    // The mark-text tool's input box; a cancelled box answers its default.
    GB().InputBox = [this](const std::string& caption, const std::string& prompt, const std::string& def) {
        bool ok = false;
        const QString text = core::ui::AskText(this, chartQ(caption), chartQ(prompt), chartQ(def), &ok);
        return ok ? text.toStdString() : def;
    };
    AskSaveName = [this]() -> std::optional<std::pair<std::string, int>> {
        const QStringList filters{QStringLiteral("Bitmaps (*.Bmp)"), QStringLiteral("JPEG Image File (*.jpg)"),
                                  QStringLiteral("Enhanced Metafiles (*.emf)")};
        QString selected = filters.front();
        const QString name = core::ui::AskSaveFileName(this, QString(), QString(), filters.join(";;"), &selected);
        if (name.isEmpty())
            return std::nullopt;
        // The filter index is counted from 1: choosing the JPEG entry, at position 1 in the list,
        // gives 2. A filter that is not in the list gives -1 + 1 = 0.
        return std::pair{name.toStdString(), int(filters.indexOf(selected)) + 1};
    };
    // The small date dialog of the null-date buttons.
    PickDate = [this](double initial) -> std::optional<double> {
        const bool en = Chart().Language == TLanguage::English;
        core::ui::HeapDialog<QDialog> d(this);
        d->setObjectName(QStringLiteral("SlectDateDlg"));
        d->setWindowTitle(en ? QStringLiteral("Select Date") : QStringLiteral("选择日期"));
        // Dates are day counts from 30 December 1899, and the cast drops the time of day: 45000.75
        // opens at 15 March 2023. Accepting that date returns 45000.0, without the fraction.
        auto* date = new QDateEdit(QDate(1899, 12, 30).addDays(qint64(initial)), d.get());
        date->setObjectName(QStringLiteral("edtdate"));
        auto* ok = new QPushButton(en ? QStringLiteral("&Ok") : QStringLiteral("确定(&O)"), d.get());
        ok->setObjectName(QStringLiteral("btnok"));
        auto* cancel = new QPushButton(en ? QStringLiteral("&Cancel") : QStringLiteral("取消(&C)"), d.get());
        cancel->setObjectName(QStringLiteral("btncancel"));
        connect(ok, &QPushButton::clicked, d.get(), &QDialog::accept);
        connect(cancel, &QPushButton::clicked, d.get(), &QDialog::reject);
        auto* row = new QHBoxLayout(d.get());
        row->addWidget(date);
        row->addWidget(ok);
        row->addWidget(cancel);
        // ExecDialog, when set, runs the dialog in place of d.Run(). The test of d comes after the
        // run because `date` belongs to the dialog and must not be read once the dialog is gone.
        if ((ExecDialog ? ExecDialog(*d) : d.Run()) != QDialog::Accepted || !d)
            return std::nullopt;
        return double(QDate(1899, 12, 30).daysTo(date->date()));
    };
    // Qt no longer erases the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FList->hide();
    // Ticking a line shows or hides its series; with ShowOneSeries only one.
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int i = FList->row(item);
        if (i < 0 || i >= AllSe().Count())
            return;
        if (AllSe().ShowOneSeries && item->checkState() == Qt::Checked) {
            // Unticking the other rows would emit itemChanged for each of them and enter this
            // handler again.
            const QSignalBlocker quiet(FList);
            for (int k = 0; k < FList->count(); ++k)
                if (k != i)
                    FList->item(k)->setCheckState(Qt::Unchecked);
        }
        // Visibility is copied for all rows, not just the changed one, since the step above may
        // have unticked others silently. Both counts bound the loop because list and series can
        // differ in length until the next sync.
        for (int k = 0; k < FList->count() && k < AllSe().Count(); ++k)
            AllSe()[k].Visible = FList->item(k)->checkState() == Qt::Checked;
        Repaint();
    });
    FClickTimer->setSingleShot(true);
    connect(FClickTimer, &QTimer::timeout, this, [this] { ClickTimer(); });
    FEdit = new QPlainTextEdit(this);
    FEdit->setFrameShape(QFrame::NoFrame);
    FEdit->hide();
    connect(FEdit, &QPlainTextEdit::textChanged, this, [this] {
        TZrAllFeature& fe = AllImg().AllFeature;
        const QStringList lines = FEdit->toPlainText().split('\n');
        std::vector<std::string> items;
        for (const QString& l : lines)
            items.push_back(l.toStdString());
        // The lines are stored as one comma text. An empty box is stored as an empty string, not
        // as the join of one empty item, and the selected feature then keeps its last text.
        const std::string text = FEdit->toPlainText().isEmpty() ? std::string() : JoinCommaText(items);
        fe.EdtFeatureText.Text = text;
        if (TFeature* f = fe.Selected(); f && !text.empty() && FChartCanvas) {
            f->Text = text;
            AllImg().PlaceNoteEditor(*FChartCanvas, *f, 1, 0);
            // The bounds are read after PlaceNoteEditor has run for the new text, and are moved
            // down from layer to widget coordinates by the panel height.
            const gfx::Rect& r = fe.EdtFeatureText.Bounds;
            FEdit->setGeometry(r.left, r.top + PanelHeight(), r.width(), r.height());
        }
    });
    // The menus come first because buildToolbar attaches two of them to buttons 0 and 16.
    buildMenus();
    buildToolbar();
    // The water object keeps the address of this member. Replacing the bitmap by assignment, as
    // resizeEvent does, leaves that address valid.
    FWater->ImgWater = &FWaterLayer;
    FWater->Notify = [this](const std::string& text) { GB().ShowMessage(text); };
}

// Withdraws the canvases while they still exist. The members of this class are destroyed before
// the base class, which would otherwise be left holding pointers to them.
TZMChart::~TZMChart() { SetCanvases(nullptr, nullptr); }

// The offset between widget and layer coordinates: a layer point at y = 10 lies at y = 38 in the
// widget while the toolbar is shown, and at 10 when it is not.
int TZMChart::PanelHeight() const { return const_cast<TZMChart*>(this)->Chart().ShowToolbar ? 28 : 0; }

void TZMChart::SetNotifier(std::function<void(const std::string&)> notify) {
    if (notify) {
        GB().Notify = std::move(notify);
        return;
    }
    GB().Notify = [this](const std::string& text) {
        core::ui::ShowBox(this, core::ui::BoxKind::Warning, windowTitle(), chartQ(text));
    };
}

// --- toolbar and menus ---------------------------------------------------------------

void TZMChart::buildMenus() {
    // Actions are created without captions; syncToolbar fills them in the current language. Each
    // action captures its tag, so its position in the menu and the tag must stay in step.
    FMenuPointer = new QMenu(this);
    for (int t = 0; t < 4; ++t)
        FMenuPointer->addAction(QString(), this, [this, t] { MenuPointerClick(t); });
    FMenuBtnFeature = new QMenu(this);
    for (int t = 0; t < 13; ++t)
        FMenuBtnFeature->addAction(QString(), this, [this, t] {
            MenuBtnFeatureClick(t);
            syncCursor();
        });
    FMenuExport = new QMenu(this);
    // Tag 2 is the separator, so the actions carry 0, 1, 3 and 4. menuExportClick tests for these
    // same numbers.
    for (int t = 0; t < 5; ++t) {
        if (t == 2)
            FMenuExport->addSeparator();
        else
            FMenuExport->addAction(QString(), this, [this, t] { menuExportClick(t); });
    }
    FMenuFeature = new QMenu(this);
    for (int t = 0; t < 2; ++t)
        FMenuFeature->addAction(QString(), this, [this, t] { MenuFeatureClick(t); });
    FMenuSelectImg = new QMenu(this);
    FMenuSelectImg->addAction(QString(), this, [this] { menuSelectImgClick(); });
}

void TZMChart::buildToolbar() {
    FPanel = new QWidget(this);
    FToolBar = new QToolBar(FPanel);
    FToolBar->setIconSize(QSize(22, 22));
    FToolBar->setFloatable(false);
    FToolBar->setMovable(false);
    for (int i = 0; i < kToolButtons; ++i) {
        if (i == 1 || i == 8 || i == 10 || i == 12 || i == 16 || i == 17) {
            auto* gap = new QWidget(FToolBar);
            gap->setFixedWidth(9);
            FToolBar->addWidget(gap);
        }
        auto* b = new QToolButton(FToolBar);
        b->setIcon(glyph(i));
        b->setAutoRaise(true);
        if (i >= 1 && i <= 7)
            b->setCheckable(true);
        if (i == 0 || i == 16) {
            b->setMenu(i == 0 ? FMenuPointer : FMenuBtnFeature);
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        connect(b, &QToolButton::clicked, this, [this, i] {
            BtnToolClick(i);
            // The button is checkable, so Qt has already pressed it in by the time of the click;
            // it is released here to act as a plain push button.
            if (i == 1)
                FButtons[1]->setChecked(false);  // raised again
            syncToolbar();
            syncCursor();
        });
        FButtons[std::size_t(i)] = b;
        FToolBar->addWidget(b);
    }
    // syncToolbar reads a BtnTool entry for every button, so EnsureToolbar has to run before it.
    EnsureToolbar();
    syncToolbar();
}

void TZMChart::syncToolbar() {
    const TLanguage lang = Chart().Language;
    // Sets captions by position. Separators use up a tag as well: in the export menu the two
    // actions after the separator get captions 3 and 4, matching the tags bound in buildMenus.
    auto fill = [&](QMenu* m, auto caption) {
        int tag = 0;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) {
                ++tag;
                continue;
            }
            a->setText(chartQ(caption(tag++, lang)));
        }
    };
    fill(FMenuPointer, PointerMenuCaption);
    fill(FMenuBtnFeature, FeatureToolCaption);
    fill(FMenuExport, ExportMenuCaption);
    fill(FMenuFeature, FeatureMenuCaption);
    for (int i = 0; i < kToolButtons; ++i) {
        QToolButton* b = FButtons[std::size_t(i)];
        b->setToolTip(core::ui::PlainToolTip(chartQ(BtnTool[std::size_t(i)].Hint)));
        b->setEnabled(BtnTool[std::size_t(i)].Enabled);
    }
    FToolBar->setEnabled(ToolbarEnabled);
    // The panel is not in a layout, so its width is set again on each sync to follow the widget.
    FPanel->setGeometry(0, 0, width(), 28);
    FToolBar->setGeometry(0, 0, width(), 28);
    FPanel->setVisible(Chart().ShowToolbar);
}

void TZMChart::SetBtnEnabledList(const std::vector<std::string>& v) {
    SetBtnEnabled(v);
    syncToolbar();
}

// Applies the core's ToolCursor number to the widget. It has to follow each call that may change
// the tool; a number not listed here gives the widget its inherited cursor back.
void TZMChart::syncCursor() {
    switch (ToolCursor) {
        case -21:
            setCursor(Qt::PointingHandCursor);
            break;
        case -3:
            setCursor(Qt::CrossCursor);
            break;
        case -15:
            setCursor(Qt::SplitVCursor);
            break;
        case -22:
            setCursor(Qt::SizeAllCursor);
            break;
        case 5:
            setCursor(deleteCursor());
            break;
        default:
            unsetCursor();
    }
}

void TZMChart::PopupMenu(TChartMenu menu, int x, int y) {
    QMenu* m = menu == TChartMenu::MenuFeature     ? FMenuFeature
               : menu == TChartMenu::MenuSelectImg ? FMenuSelectImg
                                                   : FMenuExport;
    if (menu == TChartMenu::MenuSelectImg)
        FMenuSelectImg->actions().front()->setText(chartQ(SelectMenuCaption()));
    // popup() returns at once, unlike exec(), so the chosen action runs later from the event loop
    // and nothing after this call may count on a choice.
    FLastPopup = m;
    m->popup(mapToGlobal(QPoint(x, y + PanelHeight())));
}

// Tag 1 passes an empty file name, which sends the metafile to the clipboard. The title dialog
// leads to a repaint only when it was accepted.
void TZMChart::menuExportClick(int tag) {
    if (tag == 0) {
        SaveToFile();
    } else if (tag == 1) {
        SaveToEmf({});
    } else if (tag == 3) {
        EditChartSettings(*this, this, {ExecDialog, {}, {}, {}, PickDate});
    } else if (tag == 4 && EditTitles(*this, this, ExecDialog)) {
        Repaint();
    }
}

// Opens the editor for whatever part of the chart is selected. Depending on the part, an accepted
// dialog leads to a full Draw or to a Repaint; for the chart settings neither is called here.
void TZMChart::menuSelectImgClick() {
    switch (Chart().SelectImg.Style) {
        case TSelectType::stTitle:
            if (EditTitles(*this, this, ExecDialog))
                Repaint();
            break;
        case TSelectType::stLegend:
            if (EditLegend(*this, this, ExecDialog))
                Repaint();
            break;
        case TSelectType::stSeries:
            // The controls write into the series at once: repaint either way.
            EditSeries(*this, Chart().SelectImg.ID, this,
                       {ExecDialog, {}, {}, [this](const std::string& m) { GB().ShowMessage(m); }});
            Repaint();
            break;
        case TSelectType::stLeftAxis:
            if (EditLeftAxis(*this, Chart().SelectImg.ID, this, ExecDialog,
                             [this](const std::string& m) { GB().ShowMessage(m); }))
                Draw();
            break;
        case TSelectType::stBottomAxis:
            if (EditBottomAxis(*this, this, ExecDialog)) {
                // One fixed limit is enough for the lighter Repaint: AutoMin on and AutoMax off
                // takes it, and only both on lead to Draw.
                if (AxBottom().AutoMin && AxBottom().AutoMax)
                    Draw();
                else
                    Repaint();
            }
            break;
        case TSelectType::stChart:
            EditChartSettings(*this, this, {ExecDialog, {}, {}, {}, PickDate});
            break;
        default:
            break;
    }
}

void TZMChart::ShowHintText(const std::string& text, int x, int y) {
    // The text is set as the widget's tooltip for later hovering, and also shown at once at the
    // given chart point.
    setToolTip(core::ui::PlainToolTip(chartQ(text)));
    QToolTip::showText(mapToGlobal(QPoint(x, y + PanelHeight())), core::ui::PlainToolTip(chartQ(text)), this);
}

void TZMChart::StartClickTimer(int ms) { FClickTimer->start(ms); }

void TZMChart::ChartEdit() {
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function. A dialog that ends without a result counts as rejected.
    tzmchart::ChartEdit(*this, this, [this](TChartDlg& d) {
        return ExecDialog ? ExecDialog(d) : core::ui::ExecWatched(&d, true).value_or(QDialog::Rejected);
    });
}

void TZMChart::OpenFeatureDialog() {
    if (TFeature* f = AllImg().AllFeature.Selected())
        EditFeature(*f, Chart().Language, this, ExecDialog);
}

void TZMChart::NoteEditorChanged() {
    const TNoteEditor& ed = AllImg().AllFeature.EdtFeatureText;
    // Setting the text below would otherwise fire textChanged, whose handler writes the text back
    // into the feature and places the editor again.
    const QSignalBlocker quiet(FEdit);
    if (!ed.Visible) {
        FEdit->hide();
        return;
    }
    FEdit->setGeometry(ed.Bounds.left, ed.Bounds.top + PanelHeight(), std::max(50, ed.Bounds.width()),
                       std::max(10, ed.Bounds.height()));
    QString text = chartQ(ed.Text);
    // The reverse of the textChanged handler: each item of the comma text becomes one line in the
    // box.
    if (!ed.Text.empty()) {
        QStringList lines;
        for (const std::string& l : SplitCommaText(ed.Text))
            lines << chartQ(l);
        text = lines.join('\n');
    }
    FEdit->setPlainText(text);
    FEdit->show();
    FEdit->setFocus();
}

// --- layers and painting --------------------------------------------------------------

void TZMChart::ensureLayers() {
    // The list box takes its strip on the right; the layers fill the rest
    // below the tool panel.
    const int w = std::max(0, FList->isHidden() ? width() : width() - FList->width());
    const int h = std::max(0, height() - PanelHeight());
    // Matching layers are kept along with their pixels. A missing canvas forces a rebuild even at
    // the same size, which resizeEvent uses to get fresh layers.
    if (FChartLayer.width() == w && FChartLayer.height() == h && FChartCanvas)
        return;
    // The core lets go of the canvases first, then they are destroyed, and only then are the
    // bitmaps they draw on resized.
    SetCanvases(nullptr, nullptr);
    FChartCanvas.reset();
    FToolCanvas.reset();
    for (gfx::Bitmap* b : {&FChartLayer, &FToolLayer, &FWaterLayer}) {
        b->resize(w, h, 0xFFFFFF);
        // White means empty to keyed and anyInk, so a new layer has to start out white.
        b->fill(0xFFFFFF);
    }
    // With no width or height there is no canvas. Draw and Repaint test FChartCanvas for this and
    // skip the drawing.
    if (!FChartLayer.isNull()) {
        FChartCanvas = std::make_unique<gfx::ImageCanvas>(FChartLayer);
        FToolCanvas = std::make_unique<gfx::ImageCanvas>(FToolLayer);
        SetCanvases(FChartCanvas.get(), FToolCanvas.get());
    }
}

// The full redraw. The list is synced before ensureLayers because its width narrows the layers,
// and again after drawing to show the series as the core left them. The legend boxes wait until
// then too, since they take their places from the series.
void TZMChart::Draw() {
    syncSeriesList();
    ensureLayers();
    FWater->ShowWater = ShowWater;
    FWater->Language = Chart().Language;
    if (FChartCanvas) {
        TZMChartCore::Draw(*FChartCanvas);
        if (!AllSe().Series.empty())
            FWater->Init();
        FWater->ShowWater = ShowWater;
        FWater->Draw(false);
    }
    syncSeriesList();
    syncChecks();
    ApplyLanguageCaptions();
    syncToolbar();
    syncCursor();
    update();
}

// Goes through RepaintChart instead of the core's Draw, and leaves out the water's Init, the
// captions and the cursor. Use Draw when one of these has to change.
void TZMChart::Repaint() {
    syncSeriesList();
    ensureLayers();
    if (FChartCanvas) {
        RepaintChart(*FChartCanvas);
        FWater->ShowWater = ShowWater;
        FWater->Draw(false);
    }
    syncSeriesList();
    syncChecks();
    syncToolbar();
    update();
}

bool TZMChart::SetWaterFile(const std::string& file) {
    ensureLayers();
    FWater->ShowWater = ShowWater;
    FWater->Language = Chart().Language;
    const bool ok = FWater->SetWaterFile(file);
    // Read back whether or not the call succeeded, so WaterFile agrees with what the water object
    // holds.
    WaterFile = FWater->WaterFile();
    update();
    return ok;
}

void TZMChart::DrawWater(bool panZoom) {
    FWater->ShowWater = ShowWater;
    FWater->Draw(panZoom);
    update();
}

void TZMChart::syncSeriesList() {
    TZrAllSeries& se = AllSe();
    const bool anyPoints =
        std::any_of(se.Series.begin(), se.Series.end(), [](const auto& s) { return !s->Data.empty(); });
    // The list appears only with at least two series, of which one or more has points, and with
    // the option on.
    const bool show = se.Count() > 1 && anyPoints && se.ShowSeriesListBox;
    // Without the blocker setCheckState would emit itemChanged, whose handler calls Repaint and so
    // comes back here.
    const QSignalBlocker quiet(FList);
    if (FList->count() != se.Count())
        FList->clear();
    int width = 0;
    const QFontMetrics fm(FList->font());
    for (int i = 0; i < se.Count(); ++i) {
        const QString text = chartQ(se[i].Text);
        if (i >= FList->count())
            FList->addItem(text);
        QListWidgetItem* item = FList->item(i);
        item->setText(text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(se[i].Visible ? Qt::Checked : Qt::Unchecked);
        // The four extra digits leave space beside the caption for the tick box. The widest row
        // sets the width of the list.
        width = std::max(width, fm.horizontalAdvance(text + QStringLiteral("1234")));
    }
    // Docked to the right edge: in a widget 600 wide, a list of 120 starts at x = 480 and leaves
    // the layers 480. The local `width` hides the method, hence this->width().
    FList->setGeometry(this->width() - width, PanelHeight(), width, std::max(0, height() - PanelHeight()));
    FList->setVisible(show);
}

void TZMChart::syncChecks() {
    TZrAllSeries& se = AllSe();
    // Boxes are added but not removed, so a box keeps its index as its tag for good; those beyond
    // the last series are hidden below.
    while (FChecks.size() < se.Series.size()) {
        auto* box = new QCheckBox(this);
        const int tag = int(FChecks.size());
        // Toggling a legend box shows or hides its series.
        connect(box, &QCheckBox::clicked, this, [this, tag](bool on) {
            if (tag < AllSe().Count() && ShowSeries(AllSe()[tag].Name, on))
                Repaint();
        });
        FChecks.push_back(box);
    }
    for (std::size_t i = 0; i < FChecks.size(); ++i) {
        QCheckBox* box = FChecks[i];
        if (i >= se.Series.size()) {
            box->hide();
            continue;
        }
        const TLegendCheck& chk = se.Series[i]->Chk;
        box->setGeometry(chk.Bounds.left, chk.Bounds.top, chk.Bounds.width(), chk.Bounds.height());
        // The handler listens to clicked, which setChecked does not emit, so this sync cannot
        // start another repaint.
        box->setChecked(chk.Checked);
        box->setVisible(chk.Visible);
    }
}

void TZMChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(qRgb(255, 255, 255)));
    const int top = PanelHeight();
    const bool water = !FWaterLayer.isNull() && FWater->Shown && ShowWater;
    if (water)
        p.drawImage(0, top, view(FWaterLayer));
    // Over the white ground alone the chart's white is that white: no keying.
    if (!FChartLayer.isNull())
        p.drawImage(0, top, water ? keyed(FChartLayer) : view(FChartLayer));
    // The scan for ink spares the costly keying while the tool layer is blank.
    if (!FToolLayer.isNull() && anyInk(FToolLayer))
        p.drawImage(0, top, keyed(FToolLayer));
}

void TZMChart::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AllSe().ListToSe();
    // A tiny widget keeps its old layers; they are rebuilt on the next resize to at least 10 by
    // 10.
    if (height() < 10 || width() < 10)
        return;
    SetCanvases(nullptr, nullptr);
    FChartCanvas.reset();
    FToolCanvas.reset();
    FChartLayer = gfx::Bitmap();
    FToolLayer = gfx::Bitmap();
    FWaterLayer = gfx::Bitmap();
    Chart().x2 = ChartNone;
    Repaint();
    // The water is drawn again after Repaint has made the new layers. This still reaches the
    // screen, because update() only schedules the painting.
    FWater->Draw(true);
}

// --- mouse, wheel and keys ------------------------------------------------------------

QPoint TZMChart::chartPoint(const QPoint& p) const { return {p.x(), p.y() - PanelHeight()}; }

namespace {

// Buttons other than right and middle, such as the side buttons, are reported as left.
TZMChartCore::TMouseButton buttonOf(const QMouseEvent* e) {
    return e->button() == Qt::RightButton    ? TZMChartCore::TMouseButton::Right
           : e->button() == Qt::MiddleButton ? TZMChartCore::TMouseButton::Middle
                                             : TZMChartCore::TMouseButton::Left;
}

}  // namespace

void TZMChart::mousePressEvent(QMouseEvent* e) {
    const QPoint p = chartPoint(e->position().toPoint());
    // While the note editor is open it keeps the keyboard focus.
    if (!FEdit->isVisible())
        setFocus();
    // The pointer is where it is pressed, even without a move before.
    Chart().Mousex = p.x();
    Chart().MouseY = p.y();
    ToolMouseDown(buttonOf(e), p.x(), p.y());
    syncCursor();
    update();
}

void TZMChart::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = chartPoint(e->position().toPoint());
    ToolMouseMove(p.x(), p.y());
    syncCursor();
    update();
}

void TZMChart::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = chartPoint(e->position().toPoint());
    // A press and release make a click, except the second of a double click.
    if (e->button() == Qt::LeftButton && !FAfterDbl)
        ToolClick();
    FAfterDbl = false;
    ToolMouseUp(buttonOf(e), p.x(), p.y());
    syncCursor();
    update();
}

void TZMChart::mouseDoubleClickEvent(QMouseEvent* e) {
    FAfterDbl = true;
    ToolDblClick();
    // Qt sends the double click in place of the second press, so the press is passed on by hand to
    // pair with the release that follows.
    mousePressEvent(e);
}

void TZMChart::wheelEvent(QWheelEvent* e) {
    const QPoint p = chartPoint(e->position().toPoint());
    if (e->angleDelta().y() > 0)
        MouseWheelUp(p.x(), p.y());
    else if (e->angleDelta().y() < 0)
        MouseWheelDown(p.x(), p.y());
    // Accepted even for a purely horizontal turn, so the event does not go on to scroll a parent
    // widget.
    e->accept();
}

void TZMChart::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete)
        KeyUp(46);
    QWidget::keyReleaseEvent(e);
}

// --- export -------------------------------------------------------------------------------

gfx::Bitmap TZMChart::CompositeBitmap() const {
    gfx::Bitmap out(FChartLayer.width(), FChartLayer.height(), 0xFFFFFF);
    if (ShowWater && !FWaterLayer.isNull()) {
        out.blit(0, 0, out.width(), out.height(), FWaterLayer, 0, 0);
        // ANDing lets white chart pixels show the water: 0xFFFFFF & 0xC0D0E0 stays 0xC0D0E0, while
        // black ink stays 0. Coloured ink mixes with it: 0xFF0000 gives 0xC00000.
        out.blit(0, 0, out.width(), out.height(), FChartLayer, 0, 0, gfx::Rop3::SrcAnd);
    } else {
        out.blit(0, 0, out.width(), out.height(), FChartLayer, 0, 0);
    }
    return out;
}

void TZMChart::SaveToPictureFile(const std::string& fileName) {
    const TPictureTarget t = PictureTarget(fileName);
    // A name that maps to no picture kind is ignored without an error, whereas a failed write
    // throws.
    if (t.Kind == TPictureKind::None)
        return;
    if (t.Kind == TPictureKind::Emf) {
        SaveToEmf(t.Path);
        return;
    }
    const QImage img = toQImage(CompositeBitmap());
    QImageWriter writer(chartQ(t.Path), t.Kind == TPictureKind::Bmp ? "bmp" : "jpeg");
    if (!writer.write(img))
        throw EWriteError("Cannot write " + t.Path + ": " + writer.errorString().toStdString());
}

void TZMChart::SaveToClipboard() { QApplication::clipboard()->setImage(toQImage(CompositeBitmap())); }

void TZMChart::SaveToEmf(const std::string& fileName) {
    // The layers are brought up to date first because their size becomes the size of the
    // recording.
    ensureLayers();
    const std::vector<std::uint8_t> bytes = RecordEmf(FChartLayer.width(), FChartLayer.height());
    if (!fileName.empty()) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffered bytes, so the single test below covers a failed open, write
        // or flush.
        out.close();
        if (!out)
            throw EWriteError("Cannot write " + fileName);
        return;
    }
    // The clipboard takes ownership of the mime data, so it is not deleted here. It carries the
    // metafile and a plain image, for programs that cannot read the former.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/x-emf"),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    mime->setImageData(toQImage(CompositeBitmap()));
    QApplication::clipboard()->setMimeData(mime);
}

void TZMChart::SaveToFile() {
    if (!AskSaveName)
        return;
    // No answer means the user cancelled, and nothing is written. Otherwise SaveDialogName gets
    // the name with the filter number counted from 1.
    const auto answer = AskSaveName();
    if (!answer)
        return;
    SaveToPictureFile(SaveDialogName(answer->first, answer->second));
}

}  // namespace tzmchart
