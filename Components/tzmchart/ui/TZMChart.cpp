#include "Components/tzmchart/ui/TZMChart.h"

#include "platform/gfx/ImageCanvas.h"

#include <algorithm>

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace tzmchart {

namespace {

QImage view(const gfx::Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(const_cast<gfx::Bitmap&>(b).bits()), b.width(), b.height(),
                  b.width() * 4, QImage::Format_RGB32);
}

// A layer over the ones below: its white pixels let them show through.
QImage keyed(const gfx::Bitmap& b) {
    QImage img = view(b).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = img.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor);
    img.setAlphaChannel(mask);
    return img;
}

}  // namespace

TZMChart::TZMChart(QWidget* parent) : QWidget(parent), FList(new QListWidget(this)) {
    SetNotifier({});
    // The mark-text tool's input box; a cancelled box answers its default.
    GB().InputBox = [this](const std::string& caption, const std::string& prompt, const std::string& def) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, QString::fromUtf8(caption.c_str()), QString::fromUtf8(prompt.c_str()),
                                  QLineEdit::Normal, QString::fromUtf8(def.c_str()), &ok);
        return ok ? text.toStdString() : def;
    };
    setAttribute(Qt::WA_OpaquePaintEvent);
    FList->hide();
    // Ticking a line shows or hides its series.
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int i = FList->row(item);
        if (i < 0 || i >= AllSe().Count())
            return;
        const bool on = item->checkState() == Qt::Checked;
        if (AllSe()[i].Visible != on && ShowSeries(AllSe()[i].Name, on))
            Repaint();
    });
}

TZMChart::~TZMChart() = default;

void TZMChart::SetNotifier(std::function<void(const std::string&)> notify) {
    if (notify) {
        GB().Notify = std::move(notify);
        return;
    }
    GB().Notify = [this](const std::string& text) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(text.c_str()));
    };
}

void TZMChart::ensureLayers() {
    // The list box takes its strip on the right; the layers fill the rest.
    const int w = std::max(0, FList->isHidden() ? width() : width() - FList->width());
    for (gfx::Bitmap* b : {&FChartLayer, &FToolLayer, &FWaterLayer})
        if (b->width() != w || b->height() != height()) {
            b->resize(w, height(), 0xFFFFFF);
            b->fill(0xFFFFFF);
        }
}

void TZMChart::Draw() {
    syncSeriesList();
    ensureLayers();
    if (!FChartLayer.isNull()) {
        gfx::ImageCanvas ca(FChartLayer);
        TZMChartCore::Draw(ca);
    }
    syncSeriesList();
    syncChecks();
    update();
}

void TZMChart::Repaint() {
    syncSeriesList();
    ensureLayers();
    if (!FChartLayer.isNull()) {
        gfx::ImageCanvas ca(FChartLayer);
        RepaintChart(ca);
    }
    syncSeriesList();
    syncChecks();
    update();
}

void TZMChart::syncSeriesList() {
    TZrAllSeries& se = AllSe();
    const bool anyPoints =
        std::any_of(se.Series.begin(), se.Series.end(), [](const auto& s) { return !s->Data.empty(); });
    const bool show = se.Count() > 1 && anyPoints && se.ShowSeriesListBox;
    const QSignalBlocker quiet(FList);
    if (FList->count() != se.Count())
        FList->clear();
    int width = 0;
    const QFontMetrics fm(FList->font());
    for (int i = 0; i < se.Count(); ++i) {
        const QString text = QString::fromUtf8(se[i].Text.c_str());
        if (i >= FList->count())
            FList->addItem(text);
        QListWidgetItem* item = FList->item(i);
        item->setText(text);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(se[i].Visible ? Qt::Checked : Qt::Unchecked);
        width = std::max(width, fm.horizontalAdvance(text + QStringLiteral("1234")));
    }
    FList->setGeometry(this->width() - width, 0, width, height());
    FList->setVisible(show);
}

void TZMChart::syncChecks() {
    TZrAllSeries& se = AllSe();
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
        box->setGeometry(chk.Bounds.left, chk.Bounds.top - (Chart().ShowToolbar ? 28 : 0), chk.Bounds.width(),
                         chk.Bounds.height());
        box->setChecked(chk.Checked);
        box->setVisible(chk.Visible);
    }
}

void TZMChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(qRgb(255, 255, 255)));
    if (!FWaterLayer.isNull())
        p.drawImage(0, 0, view(FWaterLayer));
    if (!FChartLayer.isNull())
        p.drawImage(0, 0, keyed(FChartLayer));
    if (!FToolLayer.isNull())
        p.drawImage(0, 0, keyed(FToolLayer));
}

void TZMChart::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    AllSe().ListToSe();
    if (height() < 10 || width() < 10)
        return;
    FChartLayer = gfx::Bitmap();
    FToolLayer = gfx::Bitmap();
    FWaterLayer = gfx::Bitmap();
    Chart().x2 = ChartNone;
    Repaint();
}

}  // namespace tzmchart
