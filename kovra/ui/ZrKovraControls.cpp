/*
 * Draws the rows of a family of drop-down pickers as small pictures and paints live previews of
 * lines, bars, markers, arrows, boxes and axes. Both go the same way: a virtual drawing method
 * (DrawItem for pickers, Paint for previews) draws on a canvas over an off-screen bitmap, which is
 * then copied to the widget as an image. The picker's popup delegate and its closed box share one
 * painting routine, so they look alike. A picker's row number doubles as the enum value it stands
 * for, which ties the order of the row texts to the enums. The colour box and font list use
 * ordinary Qt items instead, and the colour box keeps its current value in FColor.
 */
#include "kovra/ui/ZrKovraControls.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <cmath>

#include "core/ui/ModalSteps.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCanvas.h"

namespace kovra {

namespace {

// These are gfx colours, 0xRRGGBB. TColor values hold red in the lowest byte instead and must go
// through ColorToRGB before they reach a gfx pen, brush or text colour.
constexpr gfx::Color kPickerHighlight = 0x0078D7;
constexpr gfx::Color kPickerHighlightText = 0xFFFFFF;
constexpr gfx::Color kPickerWindowText = 0x000000;
constexpr gfx::Color kPickerBtnShadow = 0xA0A0A0;

// Paints a picker row into a bitmap of its size and shows it.
void paintPickerRow(QPainter& APainter, const QRect& ARect, TZrKovraPickerBox& ABox, int AIndex, bool ASelected) {
    // The closed box passes its own rectangle less its margins, which can shrink to nothing in a
    // tiny widget; no bitmap is made for such a size.
    if (ARect.width() <= 0 || ARect.height() <= 0)
        return;
    gfx::Bitmap bitmap(ARect.width(), ARect.height(), 0xFFFFFF);
    {
        gfx::ImageCanvas canvas(bitmap);
        // The row is drawn at origin 0,0 whatever its place in the widget; only drawImage below
        // applies the real position.
        ABox.DrawItem(canvas, AIndex, {0, 0, ARect.width(), ARect.height()}, ASelected);
    }
    // QImage wraps the bitmap's pixels without copying them, so the bitmap must outlive the
    // drawImage call. The canvas has already gone out of scope here, before the pixels are read.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                       bitmap.bytesPerLine(), QImage::Format_RGB32);
    APainter.drawImage(ARect.topLeft(), image);
}

// Hands popup rows to the owning box's DrawItem, bypassing the standard text and icon painting.
// The box is also the QObject parent, so the delegate dies with it and FBox does not outlive its
// target.
class TPickerDelegate : public QStyledItemDelegate {
public:
    explicit TPickerDelegate(TZrKovraPickerBox* ABox) : QStyledItemDelegate(ABox), FBox(ABox) {}
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        paintPickerRow(*APainter, AOption.rect, *FBox, AIndex.row(), AOption.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        // The base size follows the item's text, though most pickers draw a picture instead; the
        // minimum of 60 by 18 leaves room for that picture.
        return QStyledItemDelegate::sizeHint(AOption, AIndex).expandedTo({60, 18});
    }

private:
    TZrKovraPickerBox* FBox;
};

// Draws with whatever pen the canvas holds, so callers set the pen first.
void pickerLine(gfx::Canvas& ACanvas, int X1, int Y1, int X2, int Y2) {
    ACanvas.moveTo({X1, Y1});
    ACanvas.lineTo({X2, Y2});
}

}  // namespace

// --- the base ----------------------------------------------------------------------------

TZrKovraPickerBox::TZrKovraPickerBox(QWidget* AParent) : QComboBox(AParent) {
    setEditable(false);
    // setItemDelegate does not take ownership; the parent passed in the delegate's constructor is
    // what frees it.
    setItemDelegate(new TPickerDelegate(this));
}

// Adds rows in the order given and selects the first. Where DrawItem casts the row number to an
// enum, inserting or reordering a text here shifts the meaning of the rows after it.
void TZrKovraPickerBox::fillRows(std::initializer_list<const char*> ATexts) {
    for (const char* t : ATexts)
        addItem(QString::fromUtf8(t));
    setCurrentIndex(0);
}

// The base class paints first, giving the frame, the arrow and the item text; the picture then
// covers the text. With no current row the standard look stays.
void TZrKovraPickerBox::paintEvent(QPaintEvent* AEvent) {
    QComboBox::paintEvent(AEvent);
    if (currentIndex() < 0)
        return;
    QPainter p(this);
    // The closed box shows the selected row's picture over its text.
    const QRect r = rect().adjusted(3, 3, -22, -3);
    // The right margin of 22 leaves the drop-down arrow uncovered: a box of 100 by 24 gets a
    // picture of 75 by 18 at (3, 3). It is drawn as unselected, so the highlight colours appear
    // only in the popup.
    paintPickerRow(p, r, *this, currentIndex(), false);
}

// Prepares text output over a row that is already filled; the transparent mode keeps that fill
// visible behind the letters. Selection takes precedence over the disabled grey.
void TZrKovraPickerBox::rowColours(gfx::Canvas& ACanvas, bool ASelected) const {
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    ACanvas.setTextColor(ASelected ? kPickerHighlightText : isEnabled() ? kPickerWindowText : kPickerBtnShadow);
}

// --- line weights ------------------------------------------------------------------------

TZrKovraLineWeightComboBox::TZrKovraLineWeightComboBox(QWidget* AParent, int ARows)
    : TZrKovraPickerBox(AParent), FArrow(ARows == 2) {
    // Exactly two requested rows give the short list; any other ARows gives six.
    if (FArrow)
        fillRows({"1", "2"});
    else
        fillRows({"1", "2", "3", "4", "5", "6"});
}

// Widths count from 1 and rows from 0, so width 3 selects row 2. A width without a row is ignored,
// not clamped: in the two-row form, 3 leaves the selection as it was.
void TZrKovraLineWeightComboBox::SetSelectWidth(int AValue) {
    if (AValue >= 1 && AValue <= count())
        setCurrentIndex(AValue - 1);
}

void TZrKovraLineWeightComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) {
    ACanvas.fillRect(ARect, gfx::Brush::solid(ASelected ? kPickerHighlight : 0xFFFFFF));
    const int t = AIndex + 1;
    // Centres a bar as thick as the width it stands for. In a row 18 high, index 3 gives t = 4 and
    // a bar starting 7 pixels below the top. The bar stops 30 pixels from the right edge and the
    // label starts at 25, so the two do not touch.
    const int y = ARect.top + (ARect.bottom - ARect.top - t) / 2;
    ACanvas.fillRect({ARect.left + 5, y, ARect.right - 30, y + t},
                     gfx::Brush::solid(ASelected ? kPickerHighlightText : 0x000000));
    rowColours(ACanvas, ASelected);
    ACanvas.textOut(ARect.right - 25, ARect.top + 2, std::to_string(AIndex + 1) + "pt");
}

// --- pen styles ---------------------------------------------------------------------------

TZrKovraLineStyleComboBox::TZrKovraLineStyleComboBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot"});
    setMaxVisibleItems(5);
}

// Relies on the rows following the numeric order of TPenStyle. A style beyond the five rows leaves
// the selection unchanged.
void TZrKovraLineStyleComboBox::SetSelectStyle(TPenStyle AValue) {
    const int i = static_cast<int>(AValue);
    if (i >= 0 && i < count())
        setCurrentIndex(i);
}

void TZrKovraLineStyleComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) {
    ACanvas.fillRect(ARect, gfx::Brush::solid(ASelected ? kPickerHighlight : 0xFFFFFF));
    const gfx::Color c = ASelected ? kPickerHighlightText : isEnabled() ? kPickerWindowText : kPickerBtnShadow;
    // The row number is the pen style itself, and the pen stays one pixel wide so that rows differ
    // by style alone.
    ACanvas.setPen({ToGfxPenStyle(static_cast<TPenStyle>(AIndex)), 1, c});
    const int m = ARect.top + (ARect.bottom - ARect.top) / 2;
    pickerLine(ACanvas, ARect.left + 2, m, ARect.right - 2, m);
}

// --- markers ---------------------------------------------------------------------------------

TZrKovraMarkerStyleComboxBox::TZrKovraMarkerStyleComboxBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"psSquare", "psDiamond", "psTriangle1", "psDot", "psTriangle2", "psEmptySquare", "psEmptyDot", "psInsect",
              "psInsectCross", "psCross"});
}

// The limits match the ten rows filled in the constructor and have to move with them; other values
// are ignored.
void TZrKovraMarkerStyleComboxBox::SetMarkerStyle(int AValue) {
    if (AValue >= 0 && AValue <= 9)
        setCurrentIndex(AValue);
}

void TZrKovraMarkerStyleComboxBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) {
    ACanvas.fillRect(ARect, gfx::Brush::solid(ASelected ? kPickerHighlight : 0xFFFFFF));
    DrawMarker(ACanvas, static_cast<TZrKovraMarkerStyle>(AIndex), ARect.left + (ARect.right - ARect.left) / 2,
               ARect.top + (ARect.bottom - ARect.top) / 2, clBlack, ASelected);
}

// --- patterns --------------------------------------------------------------------------------

TZrKovraPatternComboBox::TZrKovraPatternComboBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"None", "Horizontal", "Vertical", "DiagDown", "DiagUp", "DiagCross", "Grid"});
}

// Accepts the seven row numbers 0 to 6, where 0 is the row named None, and ignores the rest.
void TZrKovraPatternComboBox::SetPatternStyle(int AValue) {
    if (AValue >= 0 && AValue <= 6)
        setCurrentIndex(AValue);
}

// Only the text part takes the highlight; the strip to its left stays white, so the pattern sample
// looks the same whether or not the row is selected.
void TZrKovraPatternComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) {
    ACanvas.fillRect(ARect, gfx::Brush::solid(0xFFFFFF));
    // The text starts 24 pixels in; the sample sits in the room left of it.
    const gfx::Rect r{ARect.left + 24, ARect.top, ARect.right, ARect.bottom};
    ACanvas.fillRect(r, gfx::Brush::solid(ASelected ? kPickerHighlight : 0xFFFFFF));
    // Measured from the row's own left edge, the sample runs from 2 to 20, clear of the text part
    // that begins at 24.
    const gfx::Rect sample{r.left - 22, r.top + 1, r.left - 4, r.bottom - 1};
    DrawPatternFrame(ACanvas, sample, clBlack);
    DrawPattern(ACanvas, static_cast<TZrKovraPatternStyle>(AIndex), sample, clBlack, true);
    rowColours(ACanvas, ASelected);
    ACanvas.textOut(r.left + 2, r.top + 2, itemText(AIndex).toStdString());
}

// --- arrow heads --------------------------------------------------------------------------

namespace {
// The arrow pickers' row: a line across with heads of the given kind.
void arrowRow(gfx::Canvas& ACanvas, const gfx::Rect& ARect, bool ASelected, bool AEnabled,
              TZrKovraArrowHeadStyle AStyle, TZrKovraArrowHeadWidthStyle AWidth, TZrKovraArrowHeadLengthStyle ALength) {
    ACanvas.fillRect(ARect, gfx::Brush::solid(ASelected ? kPickerHighlight : 0xFFFFFF));
    const gfx::Color pen = ASelected ? kPickerHighlightText : AEnabled ? kPickerWindowText : kPickerBtnShadow;
    const int m = ARect.top + (ARect.bottom - ARect.top) / 2;
    ACanvas.setPen(gfx::Pen::solid(pen));
    pickerLine(ACanvas, ARect.left + 4, m, ARect.right - 4, m);
    // The heads get the same end points as the line, so they sit on its ends. Their colour is a
    // TColor, unlike the gfx colour used for the pen.
    DrawArrowHeads(ACanvas, ARect.left + 4, m, ARect.right - 4, m, ASelected ? clWhite : clBlack, AStyle, AWidth,
                   ALength);
}
}  // namespace

TZrKovraArrowHeadComboBox::TZrKovraArrowHeadComboBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"ahsNone", "ahsStarttoEndFilled", "ahsStartToEnd", "ahsEndtoStartFilled", "ahsEndtoStart",
              "ashBidirectionFilled", "ashBidirection"});
}

// Only the head style varies from row to row; width and length stay at their middle values so the
// rows can be compared.
void TZrKovraArrowHeadComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) {
    arrowRow(ACanvas, ARect, ASelected, isEnabled(), static_cast<TZrKovraArrowHeadStyle>(AIndex),
             TZrKovraArrowHeadWidthStyle::shwsMiddle, TZrKovraArrowHeadLengthStyle::ahlsMiddle);
}

TZrKovraArrowHeadWidthComboBox::TZrKovraArrowHeadWidthComboBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"ahwsSmall", "shwsMiddle", "shwsBig"});
}

// Uses a fixed style with a head, since a width could not be seen on a bare line; the row number
// picks the width. The length picker below works the same way with the length.
void TZrKovraArrowHeadWidthComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect,
                                              bool ASelected) {
    arrowRow(ACanvas, ARect, ASelected, isEnabled(), TZrKovraArrowHeadStyle::ahsStartToEnd,
             static_cast<TZrKovraArrowHeadWidthStyle>(AIndex), TZrKovraArrowHeadLengthStyle::ahlsMiddle);
}

TZrKovraArrowHeadLengthComboBox::TZrKovraArrowHeadLengthComboBox(QWidget* AParent) : TZrKovraPickerBox(AParent) {
    fillRows({"ahhsSmall", "shhsMiddle", "shhsBig"});
}

void TZrKovraArrowHeadLengthComboBox::DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect,
                                               bool ASelected) {
    arrowRow(ACanvas, ARect, ASelected, isEnabled(), TZrKovraArrowHeadStyle::ahsStartToEnd,
             TZrKovraArrowHeadWidthStyle::shwsMiddle, static_cast<TZrKovraArrowHeadLengthStyle>(AIndex));
}

// --- colours ---------------------------------------------------------------------------------

namespace {
// Color is in TColor order, with blue in the high byte and red in the low one: Maroon is 0x000080
// and Navy is 0x800000.
struct TNamedColor {
    const char* Name;
    TColor Color;
};
constexpr TNamedColor kPickerColors[] = {
    {"None", kKovraColorNone}, {"Black", 0x000000}, {"Maroon", 0x000080},
    {"Green", 0x008000},       {"Olive", 0x008080}, {"Navy", 0x800000},
    {"Purple", 0x800080},      {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},      {"Red", 0x0000FF},   {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},      {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},        {"White", 0xFFFFFF}, {"Info Background", static_cast<TColor>(0xFF000018u)},
    {"Button Face", clBtnFace}};
// ColorToRGB turns the TColor into 0xRRGGBB, and the shifts take it apart. The list's Red,
// 0x0000FF, becomes 0xFF0000 and so QColor(255, 0, 0).
QColor pickerQColor(TColor AColor) {
    const gfx::Color rgb = ColorToRGB(AColor);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
}  // namespace

TZrKovraColorComboBox::TZrKovraColorComboBox(QWidget* AParent) : QComboBox(AParent) {
    for (const TNamedColor& c : kPickerColors) {
        QPixmap swatch(16, 12);
        swatch.fill(c.Color == kKovraColorNone ? QColor(Qt::white) : pickerQColor(c.Color));
        // The colour travels with the row as a qint64. SetSelectColor searches with the same cast,
        // so stored and sought values compare equal.
        addItem(QIcon(swatch), QString::fromUtf8(c.Name), QVariant(static_cast<qint64>(c.Color)));
    }
    // The custom row carries an invalid QVariant, which is how picked tells it from a colour. It
    // must stay last, because SetSelectColor inserts new rows just before the final one.
    addItem(KovraText("自定义...", "Custom..."), QVariant());
    setCurrentIndex(0);
    // activated fires only on a user's choice, not on setCurrentIndex, so SetSelectColor can be
    // called from picked without starting it again.
    connect(this, &QComboBox::activated, this, [this](int AIndex) { picked(AIndex); });
}

// Records the colour, then makes the list show it. A colour inserted once is found by its data the
// next time, so repeated calls do not add duplicate rows.
void TZrKovraColorComboBox::SetSelectColor(TColor AValue) {
    FColor = AValue;
    const int i = findData(QVariant(static_cast<qint64>(AValue)));
    if (i >= 0) {
        setCurrentIndex(i);
        return;
    }
    // A colour of no row gets a row of its own before the custom row.
    QPixmap swatch(16, 12);
    swatch.fill(pickerQColor(AValue));
    const int at = count() - 1;
    // Labels the row with the raw TColor as eight hex digits: 0x123456 becomes $00123456. On the
    // first insertion there are 20 rows, so the new one lands at index 19 and the custom row moves
    // to 20.
    insertItem(at, QIcon(swatch), QString("$%1").arg(static_cast<quint32>(AValue), 8, 16, QChar('0')).toUpper(),
               QVariant(static_cast<qint64>(AValue)));
    setCurrentIndex(at);
}

// Handles a user's choice. For a row with a colour the box already shows the right row, so only
// FColor has to follow.
void TZrKovraColorComboBox::picked(int AIndex) {
    const QVariant data = itemData(AIndex);
    if (data.isValid()) {
        FColor = static_cast<TColor>(data.toLongLong());
        return;
    }
    // The box may be destroyed while the colour question is open. The QPointer turns null in that
    // case, and no member may be touched after that.
    const QPointer<QWidget> self(this);
    // FColor still holds the previous colour and serves as the starting point; None has no colour
    // to show, so white stands in for it.
    const QColor chosen = core::ui::AskColor(this, pickerQColor(FColor == kKovraColorNone ? clWhite : FColor));
    if (!self)
        return;
    if (!chosen.isValid()) {
        // An invalid colour means nothing was chosen. The list is standing on the custom row by
        // now, so it is moved back to the row of the colour still in force.
        SetSelectColor(FColor);
        return;
    }
    // Packs the channels in TColor order: red 0x12, green 0x34 and blue 0x56 give 0x563412. A
    // choice equal to a listed colour selects that row instead of adding one.
    SetSelectColor(static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
}

// --- fonts -------------------------------------------------------------------------------------

TZrKovraFontListBox::TZrKovraFontListBox(QWidget* AParent) : QListWidget(AParent) {
    addItems(QFontDatabase::families());
}

// An item can be current without being selected, so both are checked; otherwise the result is an
// empty string.
std::string TZrKovraFontListBox::FontName() const {
    const QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

// Compares the whole name, case included. A family not in the list leaves the current row alone.
void TZrKovraFontListBox::SetFontName(const std::string& AName) {
    const QString name = QString::fromStdString(AName);
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == name) {
            setCurrentRow(i);
            return;
        }
}

// --- previews ----------------------------------------------------------------------------------

TZrKovraPreview::TZrKovraPreview(QWidget* AParent) : QWidget(AParent) {}

void TZrKovraPreview::paintFrame(gfx::Canvas& ACanvas) const {
    const gfx::Rect r{0, 0, width() - 1, height() - 1};
    ACanvas.fillRect(r, gfx::Brush::solid(0xFFFFFF));
    ACanvas.frameRect(r, gfx::Brush::solid(0x000000));
}

// Paint fills an off-screen bitmap first, so the widget receives the finished picture in one step.
// As with the picker rows, the QImage only borrows the pixels, and the bitmap has to live until
// drawImage returns.
void TZrKovraPreview::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0)
        return;
    gfx::Bitmap bitmap(width(), height(), 0xFFFFFF);
    {
        gfx::ImageCanvas canvas(bitmap);
        Paint(canvas);
    }
    QPainter p(this);
    p.drawImage(0, 0,
                QImage(reinterpret_cast<const uchar*>(bitmap.bits()), bitmap.width(), bitmap.height(),
                       bitmap.bytesPerLine(), QImage::Format_RGB32));
}

void TZrKovraLinesPreview::Paint(gfx::Canvas& ACanvas) {
    paintFrame(ACanvas);
    ACanvas.setBrush(gfx::Brush::null());
    ACanvas.setPen({ToGfxPenStyle(PenStyle), 1, ColorToRGB(PenColor)});
    const int y0 = (height() - 1) / 2;
    // Builds the thickness from one-pixel lines stacked downwards, so the pen style is applied at
    // width 1 whatever PenWidth is. At height 41 and PenWidth 3 the lines lie at 20, 21 and 22; a
    // width of 0 draws none.
    for (int i = 0; i < PenWidth; ++i)
        pickerLine(ACanvas, 5, y0 + i, width() - 5, y0 + i);
}

void TZrKovraBarsPreview::Paint(gfx::Canvas& ACanvas) {
    paintFrame(ACanvas);
    const int left = width() / 4, top = height() / 6;
    // The bar takes the middle half of the width: a preview of 80 by 60 gives left 20, right 60,
    // top 10 and bottom 58. The border is drawn after the fill, which would otherwise cover it.
    const gfx::Rect bar{left, top, left + width() / 2, height() - 2};
    if (IsFilled)
        ACanvas.fillRect(bar, gfx::Brush::solid(ColorToRGB(BarColor)));
    if (IsBorder)
        ACanvas.frameRect(bar, gfx::Brush::solid(ColorToRGB(BorderColor)));
}

void TZrKovraMarkersPreview::Paint(gfx::Canvas& ACanvas) {
    paintFrame(ACanvas);
    DrawMarker(ACanvas, MarkerStyle, width() / 2, height() / 2, PlotColor, false);
}

void TZrKovraArrowHeadPreview::Paint(gfx::Canvas& ACanvas) {
    paintFrame(ACanvas);
    const int y = (height() - LineWidth) / 2;
    DrawArrowLine(ACanvas, 5, y, width() - 5, y, LineColor, LineWidth, LineStyle, Style, WidthStyle, LengthStyle);
}

void TZrKovraBoxPreview::Paint(gfx::Canvas& ACanvas) {
    paintFrame(ACanvas);
    const int w = width(), h = height();
    // The pattern colour is combined with the colour it will lie on: the fill or, when there is
    // none, white.
    const TColor pattern = XorColor(PatternColor, IsFilled ? FilledColor : clWhite);
    if (BoxType == TZrKovraBoxType::btBox) {
        const int left = w / 4, top = h / 6;
        DrawBox(ACanvas, left, top, left + w / 2, h - 2, IsFilled, FilledColor, PatternStyle, pattern, IsBorder,
                BorderColor, BorderWidth, false);
    } else {
        // This shape is wider than the plain box: about a twelfth of the width is left free on
        // each side. A width of 126 gives left 10 and right 115, where the box would run from 31
        // to 94.
        const int left = static_cast<int>(w * (1.0 / 6) / 2), top = h / 6;
        DrawEllipseBox(ACanvas, IsFilled ? clBlack : clWhite, left, top, left + static_cast<int>(w * 5.0 / 6), h - 2,
                       IsFilled, FilledColor, PatternStyle, pattern, IsBorder, BorderColor, BorderWidth);
    }
}

// --- the axes preview ------------------------------------------------------------------------

namespace {
// Shares of the axis height for the five logarithmic intervals, from the top down. They add up to
// 1, so the last interval ends at the bottom margin.
constexpr double kLogFractions[5] = {0.05, 0.12, 0.2, 0.3, 0.33};
}  // namespace

// Height of one of the five intervals, counted from the top; 26 is the 13-pixel margin at both
// ends. A height of 126 gives 20 each on a linear axis, or 5, 12, 20, 30 and 33 on a logarithmic
// one, in the opposite order when reversed. AIndex must be 0 to 4, as it indexes the table
// directly.
double TZrKovraAxesPreview::interval(int AIndex, int AHeight) const {
    if (!IsLogarithmic)
        return (AHeight - 26) / 5.0;
    return (AHeight - 26) * kLogFractions[IsReversed ? 4 - AIndex : AIndex];
}

// Paints in layers, each over the ones before: frame, axis, grid, tick marks, zero line, title.
// The parts switch on independently, so ticks can appear without the axis line. A horizontal axis
// lies along the bottom, with its duplicate at the top.
void TZrKovraAxesPreview::Paint(gfx::Canvas& ACanvas) {
    const int W = width(), H = height();
    paintFrame(ACanvas);
    const bool horizontal = PreviewDirection == TPreviewDirection::ptHorizontal;
    const bool left = AxisType == TZrKovraAxisType::atLeft;
    const int ownX = left ? 20 : W - 20, otherX = left ? W - 20 : 20;
    if (ShowAxis) {
        ACanvas.setPen({gfx::PenStyle::Solid, AxisWidth, ColorToRGB(AxisColor)});
        if (horizontal) {
            pickerLine(ACanvas, 20, H - 20, W - 20, H - 20);
            if (IsDuplicateOpposite)
                pickerLine(ACanvas, 20, 20, W - 20, 20);
        } else {
            pickerLine(ACanvas, ownX, 13, ownX, H - 13);
            if (IsDuplicateOpposite)
                pickerLine(ACanvas, otherX, 13, otherX, H - 13);
        }
    }
    if (ShowGrid) {
        ACanvas.setBrush(gfx::Brush::null());
        ACanvas.setPen({ToGfxPenStyle(GridStyle), GridWidth, ColorToRGB(GridColor)});
        if (horizontal) {
            // Whole-pixel division: the lines are evenly spaced, and up to 4 pixels may remain
            // before the axis end. The ticks use the same formula and so fall on the grid lines.
            const int step = (W - 40) / 5;
            for (int i = 0; i <= 5; ++i) {
                const int x = i * step + 20;
                pickerLine(ACanvas, x, 20, x, H - 20);
            }
        } else {
            double y = 13;
            for (int i = 0; i <= 5; ++i) {
                // The first line stays at the top margin; each later one adds the interval above
                // it, hence i - 1.
                if (i > 0)
                    y = std::trunc(y + interval(i - 1, H));
                pickerLine(ACanvas, 20, static_cast<int>(y), W - 20, static_cast<int>(y));
            }
        }
    }
    if (ShowTickMarks) {
        ACanvas.setBrush(gfx::Brush::null());
        ACanvas.setPen({gfx::PenStyle::Solid, AxisWidth, ColorToRGB(AxisColor)});
        // A stroke on the own axis and, doubled, its mirror on the other.
        const auto stroke = [&](gfx::Point A1, gfx::Point A2, gfx::Point B1, gfx::Point B2) {
            pickerLine(ACanvas, A1.x, A1.y, A2.x, A2.y);
            if (IsDuplicateOpposite)
                pickerLine(ACanvas, B1.x, B1.y, B2.x, B2.y);
        };
        if (horizontal) {
            const int step = (W - 40) / 5;
            for (int i = 0; i <= 5; ++i) {
                const int x = i * step + 20;
                // Major strokes reach 5 pixels from the axis and minor ones 3; the across forms
                // extend that far on both sides. The second pair of points mirrors the first on
                // the opposite side.
                switch (TickMajor) {
                    case TTickMajor::tmjOutSide:
                        stroke({x, H - 20}, {x, H - 15}, {x, 20}, {x, 15});
                        break;
                    case TTickMajor::tmjInside:
                        stroke({x, H - 20}, {x, H - 25}, {x, 20}, {x, 25});
                        break;
                    case TTickMajor::tmjAcross:
                        stroke({x, H - 15}, {x, H - 25}, {x, 25}, {x, 15});
                        break;
                }
                // Six major ticks enclose five gaps, so no minor ticks follow the last one.
                if (i == 5)
                    break;
                for (int k = 1; k <= 2; ++k) {
                    // Two minor ticks split the gap into thirds. With step 20 and x 20 they fall
                    // at 26 and 33 after truncation.
                    const int m = static_cast<int>(k * step / 3.0 + x);
                    switch (TickMinor) {
                        case TTickMinor::tmnOutside:
                            stroke({m, H - 20}, {m, H - 17}, {m, 20}, {m, 17});
                            break;
                        case TTickMinor::tmnInside:
                            stroke({m, H - 20}, {m, H - 23}, {m, 20}, {m, 23});
                            break;
                        case TTickMinor::tmnAcross:
                            stroke({m, H - 17}, {m, H - 23}, {m, 23}, {m, 17});
                            break;
                        case TTickMinor::tmnNone:
                            break;
                    }
                }
            }
        } else {
            // The left axis's strokes; a right axis swaps its own and the
            // opposite one.
            const auto vstroke = [&](gfx::Point A1, gfx::Point A2, gfx::Point B1, gfx::Point B2) {
                if (left)
                    stroke(A1, A2, B1, B2);
                else
                    stroke(B1, B2, A1, A2);
            };
            // p carries the exact position and y its whole-pixel part, so fractions are not lost
            // between ticks. At height 100 the interval is 14.8 and the ticks after the first
            // start at 27, 42 and 57.
            double p = 13;
            int y = 13;
            for (int i = 0; i <= 5; ++i) {
                switch (TickMajor) {
                    case TTickMajor::tmjOutSide:
                        vstroke({20, y}, {15, y}, {W - 20, y}, {W - 15, y});
                        break;
                    case TTickMajor::tmjInside:
                        vstroke({20, y}, {25, y}, {W - 20, y}, {W - 25, y});
                        break;
                    case TTickMajor::tmjAcross:
                        vstroke({25, y}, {15, y}, {W - 15, y}, {W - 25, y});
                        break;
                }
                if (i == 5)
                    break;
                // Must come after the exit above: i is 5 on the last pass, which is outside the
                // range interval accepts.
                const double step = interval(i, H);
                // Logarithmic axes get major ticks only.
                if (!IsLogarithmic)
                    for (int k = 1; k <= 2; ++k) {
                        const int m = static_cast<int>(k * step / 3 + y);
                        switch (TickMinor) {
                            case TTickMinor::tmnOutside:
                                vstroke({20, m}, {17, m}, {W - 20, m}, {W - 17, m});
                                break;
                            case TTickMinor::tmnInside:
                                vstroke({20, m}, {23, m}, {W - 20, m}, {W - 23, m});
                                break;
                            case TTickMinor::tmnAcross:
                                vstroke({17, m}, {23, m}, {W - 17, m}, {W - 23, m});
                                break;
                            case TTickMinor::tmnNone:
                                break;
                        }
                    }
                p += step;
                y = static_cast<int>(p);
            }
        }
    }
    if (ShowZeroLine && !IsLogarithmic && !horizontal) {
        ACanvas.setBrush(gfx::Brush::null());
        ACanvas.setPen({ToGfxPenStyle(ZeroLineStyle), ZeroLineWidth, ColorToRGB(ZeroLineColor)});
        const int d = (H - 26) / 5;
        // Lies three intervals below the top margin: a height of 126 gives d = 20 and y = 73, the
        // fourth grid line.
        pickerLine(ACanvas, 20, 3 * d + 13, W - 20, 3 * d + 13);
    }
    // Title only decides whether a caption appears; what gets drawn is the fixed sample word
    // below.
    if (Title.empty())
        return;
    gfx::Font font;
    font.face = "Arial";
    // Seven points at 96 dots per inch, in integer arithmetic: -672 / 72 truncates to -9.
    font.height = -7 * 96 / 72;
    ACanvas.setFont(font);
    ACanvas.setBkMode(gfx::BkMode::Transparent);
    ACanvas.setTextColor(0x000000);
    const std::string word = "title";
    // Measured after setFont, because the extent depends on the font. The placements below all
    // build on this size.
    const gfx::Size ext = ACanvas.textExtent(word);
    const int TW = ext.cx, TH = ext.cy;
    if (horizontal) {
        int x = 21;
        switch (HorTitleLocation) {
            case THorizontalAxisTitleLocateion::halAdjacent:
                x = W - 19;
                break;
            case THorizontalAxisTitleLocateion::halRight:
                x = W - TW / 2 - 20;
                break;
            case THorizontalAxisTitleLocateion::halMiddle:
                x = W / 2;
                break;
            case THorizontalAxisTitleLocateion::halLeft:
                x = 21;
                break;
        }
        // Starts with the inside placement, where the text ends one pixel short of the axis. With
        // H 120 and TH 10, own is 89 inside, 101 outside and 95 across, while other is 21, 9 and
        // 15 for the duplicate at the top.
        int own = H - TH - 21, other = 21;
        if (HorTitleAlignment == THorizontalAxisTitleAlignment::haaOutside)
            own = H - 19, other = 19 - TH;
        else if (HorTitleAlignment == THorizontalAxisTitleAlignment::haaAcross)
            own = H - TH / 2 - 20, other = 20 - TH / 2;
        DrawTextPair(ACanvas, IsDuplicateOpposite, x, own, x, other, word);
        return;
    }
    int y = 13 - TH;
    // Above puts the text's lower edge at the axis top, 13; top and bottom centre the text on the
    // respective axis end.
    switch (VerTitleLocation) {
        case TVerticalAxisTitleLocation::valAbove:
            y = 13 - TH;
            break;
        case TVerticalAxisTitleLocation::valTop:
            y = 13 - TH / 2;
            break;
        case TVerticalAxisTitleLocation::valMiddle:
            y = (H - TH) / 2;
            break;
        case TVerticalAxisTitleLocation::valBottom:
            y = H - TH / 2 - 13;
            break;
    }
    int own = 21, other = W - TW - 21;
    if (VerTitleAlignment == TVerticalAxisTitleAlignment::vaaOutside)
        own = 19 - TW, other = W - 19;
    else if (VerTitleAlignment == TVerticalAxisTitleAlignment::vaaAcross)
        own = 20 - TW / 2, other = W - TW / 2 - 20;
    // The positions were worked out for a left axis. A right axis has the same two places with the
    // roles exchanged: with W 200 and TW 20, an inside title moves from 21 to 159.
    if (!left)
        std::swap(own, other);
    if (IsTitleRotated)
        DrawVerticalTextPair(ACanvas, IsDuplicateOpposite, own, y, other, y, word);
    else
        DrawTextPair(ACanvas, IsDuplicateOpposite, own, y, other, y, word);
}

// Builds a right-aligned button row and returns the buttons through the reference parameters. The
// buttons belong to AOwner, but the layout has no parent yet, so the caller must add it to one.
// Captions and click handlers are also left to the caller.
QHBoxLayout* KovraOkCancelRow(QWidget* AOwner, const char* AOkName, QPushButton*& AOk, QPushButton*& ACancel,
                              const char* ACancelName) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    AOk = new QPushButton(AOwner);
    AOk->setObjectName(QString::fromLatin1(AOkName));
    // In a dialog, the default button is the one that Enter presses.
    AOk->setDefault(true);
    ACancel = new QPushButton(AOwner);
    ACancel->setObjectName(QString::fromLatin1(ACancelName));
    row->addWidget(AOk);
    row->addWidget(ACancel);
    return row;
}

}  // namespace kovra
