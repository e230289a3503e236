/*
 * Edits the look of one chart feature in a modal dialog. EditFeature derives the dialog kind from
 * the feature's type, Load copies the feature into the controls, and Store copies them back once
 * the dialog is accepted. The constructor creates only the controls its kind needs, and Load and
 * Store test the control pointers to skip the rest. The font takes another path: Load keeps a
 * pointer to it, and the font button edits it through that pointer at once, so Load has to come
 * before the dialog is run.
 */
#include "Components/tzmchart/ui/ZrFeatureDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/ui/ChartPickers.h"
#include "core/ui/HeapDialog.h"
#include "platform/gfx/ImageCanvas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tzmchart {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The named colours of the colour lists.
constexpr std::pair<const char*, gfx::Color> kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080},    {"Green", 0x008000}, {"Olive", 0x008080},   {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},      {"Gray", 0x808080},  {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},
    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},    {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},  {"MoneyGreen", 0xC0DCC0}};

// Paints on a white bitmap and copies the result into an icon. The canvas is closed before the
// pixels are read, and img.copy() frees the icon from the local bitmap's memory.
QIcon pictureOf(int w, int h, const std::function<void(gfx::Canvas&)>& draw) {
    gfx::Bitmap b(w, h, 0xFFFFFF);
    {
        gfx::ImageCanvas ca(b);
        draw(ca);
    }
    const QImage img(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(), b.width() * 4,
                     QImage::Format_RGB32);
    return QIcon(QPixmap::fromImage(img.copy()));
}

}  // namespace

// Rect is the fallback: a type that is neither a line, ftText nor ftTextArrow gets the area
// dialog, and so would a newly added type.
TFeatureDlg::TKind TFeatureDlg::KindOf(TFeatureType t) {
    if (IsLineFeature(t))
        return TKind::Line;
    if (t == TFeatureType::ftText)
        return TKind::Text;
    if (t == TFeatureType::ftTextArrow)
        return TKind::TextArrow;
    return TKind::Rect;
}

QComboBox* TFeatureDlg::colourCombo(const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(q(name));
    // The colour itself is stored as item data and is what gets searched and read back, so the
    // order of this list may change freely. Red sits in the low byte: Maroon is 0x000080.
    for (const auto& [label, colour] : kColours) {
        // The lambda needs a plain variable, because a structured binding such as `colour` cannot
        // be captured before C++20.
        const gfx::Color col = colour;
        c->addItem(pictureOf(16, 12,
                             [col](gfx::Canvas& ca) {
                                 ca.fillRect({0, 0, 16, 12}, gfx::Brush::solid(col));
                             }),
                   q(label), QVariant::fromValue<uint>(colour));
    }
    return c;
}

// The qualified name is needed: inside the class the member hides the free function of the same
// name.
QComboBox* TFeatureDlg::lineStyleCombo(const char* name) { return tzmchart::lineStyleCombo(this, name); }

QComboBox* TFeatureDlg::areaStyleCombo(const char* name) { return tzmchart::areaStyleCombo(this, name); }

// Arrow pictures: 0..6 the styles, 7..11 the widths, 12..14 the heights.
QComboBox* TFeatureDlg::arrowCombo(const char* name, int kind) {
    auto* c = new QComboBox(this);
    c->setObjectName(q(name));
    // Each combo counts from 0, so its index is the value stored in the feature: kind 0 lists
    // seven styles, kind 1 five widths, any other kind three heights.
    const int count = kind == 0 ? 7 : kind == 1 ? 5 : 3;
    for (int i = 0; i < count; ++i)
        c->addItem(pictureOf(60, 18,
                             [kind, i](gfx::Canvas& ca) {
                                 // A throwaway feature serves as the pen for the sample, so the
                                 // picture shows what the feature's own arrow code draws. Only the
                                 // listed property varies: kind 1 with i = 3 gives style
                                 // asRightClear, width 3, height 0.
                                 TFeature f;
                                 f.ArrowStyle = kind == 0 ? TArrowStyle(i) : TArrowStyle::asRightClear;
                                 f.ArrowWidth = kind == 0 ? 1 : kind == 1 ? i : 0;
                                 f.ArrowHeight = kind == 2 ? i : 0;
                                 gfx::ScopedPen pen(ca, MakePen(0, 1));
                                 const gfx::Point line[2] = {{2, 9}, {58, 9}};
                                 ca.polyline(line);
                                 f.DrawArrowHeads(ca, line[0], line[1], 0, 1);
                             }),
                   QString());
    return c;
}

// The spin box clamps what it is given to low..3, so a loaded width of 5 shows as 3, and OK stores
// 3.
QSpinBox* TFeatureDlg::widthSpin(const char* name, int low) {
    auto* s = new QSpinBox(this);
    s->setObjectName(q(name));
    s->setRange(low, 3);
    return s;
}

TFeatureDlg::TFeatureDlg(TKind kind, TLanguage language, QWidget* parent)
    : QDialog(parent), FKind(kind), FLanguage(language) {
    const TLanguage l = language;
    // Indexed by the kind's enum value, so the titles have to stay in the order of TKind.
    static constexpr Words titles[] = {{"设置直线", "Set Line"},
                                       {"设置文字", "Set Letter"},
                                       {"设置箭头", "Set Letter Cursor"},
                                       {"设置区域", "Set Area"}};
    setWindowTitle(pick(titles[int(kind)], l));
    setObjectName(q(kind == TKind::Line        ? "Linedlg"
                    : kind == TKind::Text      ? "textdlg"
                    : kind == TKind::TextArrow ? "Arrowdlg"
                                               : "Rectdlg"));
    // The font button calls through this member at click time, so EditFeature can still replace
    // the picker after construction.
    PickFontOf = [this](TFont& f) { PickFont(f, this); };
    auto* root = new QVBoxLayout(this);
    const bool text = kind == TKind::Text || kind == TKind::TextArrow;
    // The frame/line group.
    FLineColor = colourCombo("edtlinecolor");
    FLineStyle = lineStyleCombo("edtlinestyle");
    // The text kinds accept a frame width of 0; for the others the lowest width is 1.
    FLineWidth = widthSpin("edtlinewidth", text ? 0 : 1);
    // Builds a titled box with one labelled row per control, in the order given. It captures by
    // reference, which is fine because it is only called inside this constructor.
    auto group = [&](const char* name, const Words& caption, std::initializer_list<std::pair<Words, QWidget*>> rows) {
        auto* g = new QGroupBox(pick(caption, l), this);
        g->setObjectName(q(name));
        auto* form = new QFormLayout(g);
        for (const auto& [label, w] : rows)
            form->addRow(pick(label, l), w);
        return g;
    };
    // Only the Text dialog spells out "Line" in these labels.
    const bool plainLabels = kind == TKind::Text;
    const Words colour = plainLabels ? Words{"线颜色:", "Line Color:"} : Words{"颜色:", "Color:"};
    const Words style = plainLabels ? Words{"线样式:", "Line Style:"} : Words{"样式:", "Style:"};
    const Words width = plainLabels ? Words{"线宽度:", "Line Width:"} : Words{"宽度:", "Width:"};
    QGroupBox* frame = group("GroupBox1", kind == TKind::Line ? Words{"直线", "Line"} : Words{"边框", "Frame"},
                             {{colour, FLineColor}, {style, FLineStyle}, {width, FLineWidth}});
    // Stays null for a line, which has no area. The text pages below can add it untested, because
    // both text kinds pass this branch.
    QGroupBox* fill = nullptr;
    if (kind != TKind::Line) {
        FAreaColor = colourCombo("edtareacolor");
        FAreaStyle = areaStyleCombo("edtareastyle");
        const bool areaWords = kind != TKind::TextArrow;
        fill = group("GroupBox2", kind == TKind::Rect ? Words{"区域", "Area"} : Words{"填充", "Fill"},
                     {{areaWords ? Words{"区域颜色:", "Area Color:"} : Words{"颜色:", "Color:"}, FAreaColor},
                      {areaWords ? Words{"区域样式:", "Area Style:"} : Words{"样式:", "Style:"}, FAreaStyle}});
    }
    // Null unless the kind draws a line that can carry arrow heads; the TextArrow page below
    // relies on it being set.
    QGroupBox* heads = nullptr;
    if (kind == TKind::Line || kind == TKind::TextArrow) {
        FArrowStyle = arrowCombo("edtarrowstyle", 0);
        FArrowWidth = arrowCombo("edtarrowwidth", 1);
        FArrowHeight = arrowCombo("edtarrowheight", 2);
        heads = group("GroupBox4", {"箭头", "Cursor"},
                      {{{"样式:", "Style:"}, FArrowStyle},
                       {{"宽度:", "Width:"}, FArrowWidth},
                       {{"高度:", "Height:"}, FArrowHeight}});
    }
    if (text) {
        auto* pages = new QTabWidget(this);
        pages->setObjectName(q("page"));
        auto* letter = new QWidget(pages);
        letter->setObjectName(q("TabSheet1"));
        auto* lv = new QVBoxLayout(letter);
        auto* fontButton = new QPushButton(pick({"字体...", "Font..."}, l), letter);
        fontButton->setObjectName(q("Button3"));
        // FFont is null until Load has run, and a click before that does nothing.
        connect(fontButton, &QPushButton::clicked, this, [this] {
            // The feature's own font: a choice stays even when cancelled.
            if (FFont && PickFontOf)
                PickFontOf(*FFont);
        });
        lv->addWidget(fontButton);
        auto* align = new QGroupBox(pick({"对齐方式", "Align"}, l), letter);
        align->setObjectName(q("rdoalign"));
        auto* av = new QHBoxLayout(align);
        FAlign = new QButtonGroup(this);
        static constexpr Words items[] = {{"左", "Left"}, {"中", "Center"}, {"右", "Right"}};
        // The button ids 0 to 2 are the TAlignZM values that Load and Store cast to and from, so
        // the order of the items matters.
        for (int i = 0; i < 3; ++i) {
            auto* rb = new QRadioButton(pick(items[i], l), align);
            FAlign->addButton(rb, i);
            av->addWidget(rb);
        }
        lv->addWidget(align);
        pages->addTab(letter, pick({"文字", "Letter"}, l));
        auto* rect = new QWidget(pages);
        rect->setObjectName(q("TabSheet2"));
        auto* rv = new QVBoxLayout(rect);
        rv->addWidget(frame);
        rv->addWidget(fill);
        pages->addTab(rect, pick({"矩形", "Rectangle"}, l));
        // A text arrow has two sets of line controls: the FLine ones on the Rectangle page for the
        // frame, and these FALine ones for the drawn line.
        if (kind == TKind::TextArrow) {
            auto* drawing = new QWidget(pages);
            drawing->setObjectName(q("TabSheet3"));
            auto* dv = new QVBoxLayout(drawing);
            FALineColor = colourCombo("edtalinecolor");
            FALineStyle = lineStyleCombo("edtAlinestyle");
            FALineWidth = widthSpin("edtAlinewidth", 1);
            dv->addWidget(group("GroupBox3", {"直线", "Line"},
                                {{{"颜色:", "Color:"}, FALineColor},
                                 {{"样式:", "Style:"}, FALineStyle},
                                 {{"宽度:", "Width:"}, FALineWidth}}));
            dv->addWidget(heads);
            pages->addTab(drawing, pick({"画线", "Drawing"}, l));
        }
        root->addWidget(pages);
    } else {
        root->addWidget(frame);
        if (fill)
            root->addWidget(fill);
        if (heads)
            root->addWidget(heads);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(pick({"确定(&O)", "&OK"}, l), this);
    ok->setObjectName(q("Button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(
        kind == TKind::TextArrow ? pick({"取消(&C)", "&Canncel"}, l) : pick({"取消(&C)", "&Cancel"}, l), this);
    cancel->setObjectName(q("Button2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    // Has to come last: the size hint is right only once all the controls are in the layout.
    setFixedSize(sizeHint());
}

namespace {

// Selects by value. A colour outside the named list is appended as "Custom" instead of being
// replaced by a near one, so it survives Load and Store unchanged: 0x123456 lands at index 17,
// after the 17 named colours.
void selectColour(QComboBox* c, gfx::Color colour) {
    int i = c->findData(QVariant::fromValue<uint>(colour));
    if (i < 0) {
        c->addItem(QStringLiteral("Custom"), QVariant::fromValue<uint>(colour));
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

// With no current item the data is an invalid variant, which reads as 0, that is black.
gfx::Color colourOf(const QComboBox* c) { return gfx::Color(c->currentData().toUInt()); }

}  // namespace

// Fills the controls from the feature. One pointer stands for its whole group, since the
// constructor creates the controls of a group together; a control added to a group must keep to
// that.
void TFeatureDlg::Load(TFeature& f) {
    selectColour(FLineColor, f.LineColor);
    // The combo holds five styles, so a higher value is shown as the last one: 5 becomes index 4,
    // psDashDotDot, and OK then stores 4.
    FLineStyle->setCurrentIndex(std::min(int(f.LineStyle), 4));
    FLineWidth->setValue(f.LineWidth);
    if (FAreaColor) {
        selectColour(FAreaColor, f.AreaColor);
        FAreaStyle->setCurrentIndex(int(f.AreaStyle));
    }
    if (FArrowStyle) {
        FArrowStyle->setCurrentIndex(int(f.ArrowStyle));
        FArrowWidth->setCurrentIndex(f.ArrowWidth);
        FArrowHeight->setCurrentIndex(f.ArrowHeight);
    }
    if (FALineColor) {
        selectColour(FALineColor, f.ALineColor);
        FALineStyle->setCurrentIndex(std::min(int(f.ALineStyle), 4));
        FALineWidth->setValue(f.ALineWidth);
    }
    // The button is looked up by id, so the value 1 checks Center.
    if (FAlign)
        FAlign->button(int(f.Align))->setChecked(true);
    // Points into the feature, not at a copy, so the feature must stay alive for as long as the
    // font button or Store can be used.
    FFont = &f.FontRef();
}

// The mirror of Load: the indices are cast back to the enums, and fields without a control in this
// kind keep their values. A field added to one of the two has to be added to the other.
void TFeatureDlg::Store(TFeature& f) const {
    f.LineColor = colourOf(FLineColor);
    f.LineStyle = TPenStyle(FLineStyle->currentIndex());
    f.LineWidth = FLineWidth->value();
    if (FAreaColor) {
        f.AreaColor = colourOf(FAreaColor);
        f.AreaStyle = TBrushStyle(FAreaStyle->currentIndex());
    }
    if (FArrowStyle) {
        f.ArrowStyle = TArrowStyle(FArrowStyle->currentIndex());
        f.ArrowWidth = FArrowWidth->currentIndex();
        f.ArrowHeight = FArrowHeight->currentIndex();
    }
    if (FALineColor) {
        f.ALineColor = colourOf(FALineColor);
        f.ALineStyle = TPenStyle(FALineStyle->currentIndex());
        f.ALineWidth = FALineWidth->value();
    }
    // checkedId() is -1 when no button is checked; the alignment is then left as it was.
    if (FAlign && FAlign->checkedId() >= 0)
        f.Align = TAlignZM(FAlign->checkedId());
    // Null if Load never ran. For the feature that was loaded this passes its own font, already
    // edited in place, through SetFont.
    if (FFont)
        f.SetFont(*FFont);
}

bool EditFeature(TFeature& f, TLanguage language, QWidget* parent, const std::function<int(QDialog&)>& exec,
                 const std::function<void(TFont&)>& pickFont) {
    // The kind is fixed here from the type and decides which fields can be edited at all.
    core::ui::HeapDialog<TFeatureDlg> dlg(TFeatureDlg::KindOf(f.FType), language, parent);
    // An empty `pickFont` leaves the picker set by the constructor in place.
    if (pickFont)
        dlg->PickFontOf = pickFont;
    dlg->Load(f);
    // `exec` stands in for the modal loop when given. The handle is tested after the run and
    // before Store uses it, as the dialog may no longer exist by then. On this path nothing but a
    // font already picked has changed in the feature.
    if ((exec ? exec(*dlg) : dlg.Run()) != QDialog::Accepted || !dlg)
        return false;
    dlg->Store(f);
    return true;
}

}  // namespace tzmchart
