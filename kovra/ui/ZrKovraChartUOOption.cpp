/*
 * Edits the look of one object drawn on a chart, on tabs for font, box, alignment and line. The
 * constructor builds all pages and connects the signals; the first show picks the tabs by the
 * object's class and loads its values into the controls. While the user works, rebuildFont,
 * boxChanged and lineChanged carry the controls to the previews, and the font also to the working
 * copy FFont, while the object keeps its values. BtnOKClick alone writes to the object. UserObject
 * must therefore be set before the dialog is shown.
 */
#include "kovra/ui/ZrKovraChartUOOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

// Must stay plain whole numbers: FormShow compares them with the font's size through toInt, and
// rebuildFont reads the size back the same way.
constexpr const char* kUOFontSizes[] = {"8", "10", "12", "14", "16", "18", "24", "30", "36", "48", "60"};

// The item sharing the longest beginning with AText, case aside (the first
// such); -1 when none shares even the first character.
int uoNearestItem(const QListWidget* AList, const QString& AText) {
    // Against the items 8, 10, 12, 14 the text "12" scores 0, 1, 2, 1 and gives index 2, while "1"
    // scores 0, 1, 1, 1 and gives index 1, since only a longer match replaces the best. An empty
    // text scores 0 everywhere and gives -1.
    int best = -1, bestLength = 0;
    for (int i = 0; i < AList->count(); ++i) {
        const QString item = AList->item(i)->text();
        int n = 0;
        while (n < item.size() && n < AText.size() && item[n].toCaseFolded() == AText[n].toCaseFolded())
            ++n;
        if (n > bestLength) {
            best = i;
            bestLength = n;
        }
    }
    return best;
}

}  // namespace

// Captions stay empty here; FormShow fills them in the interface language.
TfrmKovraGraphUOOption::TfrmKovraGraphUOOption(QWidget* AParent) : QDialog(AParent) {
    setObjectName("frmKovraGraphUOOption");
    auto* v = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    v->addWidget(Pages);
    const auto list = [](QWidget* AParent, const char* AName) {
        auto* l = new QListWidget(AParent);
        l->setObjectName(AName);
        return l;
    };
    const auto edit = [](QWidget* AParent, const char* AName) {
        auto* e = new QLineEdit(AParent);
        e->setObjectName(AName);
        return e;
    };
    // The four pages are made without a parent; addTab below hands them to Pages, which then owns
    // them.
    TBFont = new QWidget;
    {
        auto* g = new QGridLayout(TBFont);
        EdFontName = edit(TBFont, "EdFontName");
        FFontNameListBox = new TZrKovraFontListBox(TBFont);
        FFontNameListBox->setObjectName("FFontNameListBox");
        EdFontStyle = edit(TBFont, "EdFontStyle");
        LBFontStyle = list(TBFont, "LBFontStyle");
        EdFontSize = edit(TBFont, "EdFontSize");
        LBFontSize = list(TBFont, "LBFontSize");
        for (const char* size : kUOFontSizes)
            LBFontSize->addItem(size);
        CBUnderLine = new QCheckBox(TBFont);
        CBUnderLine->setObjectName("CBUnderLine");
        CBStrikeOut = new QCheckBox(TBFont);
        CBStrikeOut->setObjectName("CBStrikeOut");
        FFontColor = new TZrKovraColorComboBox(TBFont);
        PLPreview = new QLabel("AaBbYyZz", TBFont);
        PLPreview->setObjectName("PLPreview");
        PLPreview->setMinimumHeight(48);
        PLPreview->setAlignment(Qt::AlignCenter);
        g->addWidget(EdFontName, 0, 0);
        g->addWidget(FFontNameListBox, 1, 0, 3, 1);
        g->addWidget(EdFontStyle, 0, 1);
        g->addWidget(LBFontStyle, 1, 1);
        g->addWidget(EdFontSize, 0, 2);
        g->addWidget(LBFontSize, 1, 2);
        g->addWidget(CBUnderLine, 2, 1);
        g->addWidget(CBStrikeOut, 2, 2);
        g->addWidget(FFontColor, 3, 1);
        g->addWidget(PLPreview, 3, 2);
    }
    TBBox = new QWidget;
    {
        auto* g = new QGridLayout(TBBox);
        FBoxFilledColor = new TZrKovraColorComboBox(TBBox);
        FBoxFilledPatternStyle = new TZrKovraPatternComboBox(TBBox);
        FBoxFilledPatternColor = new TZrKovraColorComboBox(TBBox);
        CBFillNone = new QCheckBox(TBBox);
        CBFillNone->setObjectName("CBFillNone");
        FBoxBorderColor = new TZrKovraColorComboBox(TBBox);
        FBoxBorderWeight = new TZrKovraLineWeightComboBox(TBBox);
        CBBorderNone = new QCheckBox(TBBox);
        CBBorderNone->setObjectName("CBBorderNone");
        FBoxPreview = new TZrKovraBoxPreview(TBBox);
        FBoxPreview->setFixedSize(120, 60);
        g->addWidget(FBoxFilledColor, 0, 0);
        g->addWidget(FBoxFilledPatternStyle, 1, 0);
        g->addWidget(FBoxFilledPatternColor, 2, 0);
        g->addWidget(CBFillNone, 3, 0);
        g->addWidget(FBoxBorderColor, 0, 1);
        g->addWidget(FBoxBorderWeight, 1, 1);
        g->addWidget(CBBorderNone, 2, 1);
        g->addWidget(FBoxPreview, 0, 2, 4, 1);
    }
    TBAlignment = new QWidget;
    {
        auto* g = new QVBoxLayout(TBAlignment);
        // Radio buttons with the same parent exclude one another. The index is the alignment in
        // FormShow and BtnOKClick: 0 left, 1 center, 2 right.
        for (int i = 0; i < 3; ++i) {
            RGText[i] = new QRadioButton(TBAlignment);
            RGText[i]->setObjectName(QString("RGText%1").arg(i));
            g->addWidget(RGText[i]);
        }
    }
    TBLine = new QWidget;
    {
        auto* g = new QGridLayout(TBLine);
        FLineColor = new TZrKovraColorComboBox(TBLine);
        FLineStyle = new TZrKovraLineStyleComboBox(TBLine);
        FLineWidth = new TZrKovraArrowLineWeightComboBox(TBLine);
        FArrowHeadStyle = new TZrKovraArrowHeadComboBox(TBLine);
        FArrowHeadWidth = new TZrKovraArrowHeadWidthComboBox(TBLine);
        FArrowHeadLength = new TZrKovraArrowHeadLengthComboBox(TBLine);
        FArrowHeadPreview = new TZrKovraArrowHeadPreview(TBLine);
        FArrowHeadPreview->setFixedSize(160, 40);
        g->addWidget(FLineColor, 0, 0);
        g->addWidget(FLineStyle, 1, 0);
        g->addWidget(FLineWidth, 2, 0);
        g->addWidget(FArrowHeadStyle, 0, 1);
        g->addWidget(FArrowHeadWidth, 1, 1);
        g->addWidget(FArrowHeadLength, 2, 1);
        g->addWidget(FArrowHeadPreview, 3, 0, 1, 2);
    }
    // This order gives the tab numbers that FormShow uses: 0 font, 1 box, 2 alignment, 3 line.
    for (QWidget* page : {TBFont, TBBox, TBAlignment, TBLine})
        Pages->addTab(page, QString());
    auto* row = new QHBoxLayout;
    BtnOK = new QPushButton(this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName("BtnCancel");
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    // The object is written before accept ends the modal run, so the caller's repaint already
    // finds the new values.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A click on an item copies it into its edit and rebuilds the font.
    const auto pick = [this](QListWidget* AList, QLineEdit* AEdit) {
        connect(AList, &QListWidget::itemClicked, this, [this, AEdit](QListWidgetItem* AItem) {
            AEdit->setText(AItem->text());
            AEdit->selectAll();
            rebuildFont();
        });
    };
    pick(FFontNameListBox, EdFontName);
    pick(LBFontStyle, EdFontStyle);
    pick(LBFontSize, EdFontSize);
    // eventFilter takes any watched edit other than the name and style edits for the size edit, so
    // a further edit watched here would need its own case there.
    for (QLineEdit* e : {EdFontName, EdFontStyle, EdFontSize})
        e->installEventFilter(this);
    for (QCheckBox* b : {CBUnderLine, CBStrikeOut})
        connect(b, &QCheckBox::clicked, this, [this] { rebuildFont(); });
    // currentIndexChanged also comes when code changes the selection, so loading the colour in
    // FormShow can run rebuildFont. The check boxes are connected to clicked, which setChecked
    // does not emit.
    connect(FFontColor, &QComboBox::currentIndexChanged, this, [this] { rebuildFont(); });
    for (QCheckBox* b : {CBFillNone, CBBorderNone})
        connect(b, &QCheckBox::clicked, this, [this] { boxChanged(); });
    for (QComboBox* c : std::initializer_list<QComboBox*>{FBoxFilledColor, FBoxFilledPatternStyle,
                                                          FBoxFilledPatternColor, FBoxBorderColor, FBoxBorderWeight})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { boxChanged(); });
    for (QComboBox* c : std::initializer_list<QComboBox*>{FLineColor, FLineStyle, FLineWidth, FArrowHeadStyle,
                                                          FArrowHeadWidth, FArrowHeadLength})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { lineChanged(); });
}

void TfrmKovraGraphUOOption::showEvent(QShowEvent* AEvent) {
    // The load waits for the first show because UserObject is set after construction. The flag
    // keeps a later show from loading again over the user's edits.
    if (!FShown) {
        FShown = true;
        FormShow();
        SetFormFontByLanguage(this);
    }
    QDialog::showEvent(AEvent);
}

void TfrmKovraGraphUOOption::FormShow() {
    setWindowTitle(KovraText("设置格式", "Format Object"));
    BtnOK->setText(KovraText("确定(&O)", "&OK"));
    BtnCancel->setText(KovraText("取消(&C)", "&Cancel"));
    // The casts also succeed for base classes: an arrow box is a text, and a text is a box. So an
    // arrow box shows all four tabs and a text the first three. With no object each cast gives
    // null and all tabs are hidden.
    auto* line = dynamic_cast<TZrKovraChartLine*>(UserObject);
    auto* arrow = dynamic_cast<TZrKovraChartArrowBox*>(UserObject);
    auto* text = dynamic_cast<TZrKovraChartText*>(UserObject);
    auto* box = dynamic_cast<TZrKovraChartBox*>(UserObject);
    const bool ellipse = dynamic_cast<TZrKovraChartEllipse*>(UserObject) != nullptr;
    Pages->setTabText(0, KovraText("字体", "Font"));
    Pages->setTabText(1, ellipse ? KovraText("椭圆", "Ellipse") : KovraText("矩形", "Box"));
    Pages->setTabText(2, KovraText("对齐方式", "Alignment"));
    Pages->setTabText(3, KovraText("画线", "Line"));
    const bool font = text != nullptr, boxPage = box != nullptr, align = text != nullptr,
               linePage = line != nullptr || arrow != nullptr;
    Pages->setTabVisible(0, font);
    Pages->setTabVisible(1, boxPage);
    Pages->setTabVisible(2, align);
    Pages->setTabVisible(3, linePage);
    // Opens the line tab for a line and the font tab for a text, arrow boxes included; anything
    // else starts on the box tab.
    Pages->setCurrentIndex(line ? 3 : text ? 0 : 1);
    CBUnderLine->setText(KovraText("下划线", "&Underline"));
    CBStrikeOut->setText(KovraText("删除线", "Stri&keout"));
    CBFillNone->setText(KovraText("空", "None"));
    CBBorderNone->setText(KovraText("空", "None"));
    const char* aligns[3][2] = {{"居左", "Left"}, {"居中", "Center"}, {"居右", "Right"}};
    for (int i = 0; i < 3; ++i)
        RGText[i]->setText(KovraText(aligns[i][0], aligns[i][1]));
    // The row numbers carry the meaning, not the texts: 0 regular, 1 italic, 2 bold, 3 both. The
    // loading below and rebuildFont rely on this order.
    LBFontStyle->clear();
    for (const auto& s : {std::pair{"常规", "Regular"}, std::pair{"斜体", "Italic"}, std::pair{"粗体", "Bold"},
                          std::pair{"粗斜体", "Italic Bold"}})
        LBFontStyle->addItem(KovraText(s.first, s.second));
    // Without an object only the captions are set, and BtnOKClick does nothing either.
    if (!UserObject)
        return;
    if (text) {
        const TZrKovraFont& f = UserObject->Font;
        // FFont starts as the object's whole font, so whatever the user does not change goes back
        // unchanged on OK.
        FFont = f;
        // A size missing from the list leaves no current row, and rebuildFont then keeps the old
        // one: a text of size 11 stays at 11 when only its underline changes.
        LBFontSize->setCurrentRow(-1);
        for (int i = 0; i < LBFontSize->count(); ++i)
            if (LBFontSize->item(i)->text().toInt() == f.Size)
                LBFontSize->setCurrentRow(i);
        LBFontStyle->setCurrentRow(f.Bold && f.Italic ? 3 : f.Bold ? 2 : f.Italic ? 1 : 0);
        // The two boxes must be set before the colour. Selecting the colour can run rebuildFont,
        // which copies the boxes into FFont, and boxes not yet set would wipe the object's
        // strikeout and underline.
        CBStrikeOut->setChecked(f.StrikeOut);
        CBUnderLine->setChecked(f.Underline);
        FFontColor->SetSelectColor(f.Color);
        FFontNameListBox->SetFontName(f.Name);
        PLPreview->setFont(KovraQFont(f));
        const TAlignment a = text->Alignment();
        // Any alignment other than left or center checks the right button, so one of the three is
        // checked whenever a text is loaded.
        RGText[a == TAlignment::taLeftJustify ? 0 : a == TAlignment::taCenter ? 1 : 2]->setChecked(true);
    }
    if (box) {
        // The box is labelled "None", so it shows the opposite of IsFilled; the border below works
        // alike.
        CBFillNone->setChecked(!box->IsFilled);
        FBoxFilledColor->SetSelectColor(box->FilledColor);
        FBoxFilledPatternStyle->SetPatternStyle(static_cast<int>(box->PatternStyle));
        FBoxFilledPatternColor->SetSelectColor(box->PatternColor);
        CBBorderNone->setChecked(!box->IsBorder);
        FBoxBorderColor->SetSelectColor(box->BorderColor);
        FBoxBorderWeight->SetSelectWidth(box->BorderWidth);
        FBoxPreview->BoxType =
            ellipse ? TZrKovraBoxPreview::TZrKovraBoxType::btEllipse : TZrKovraBoxPreview::TZrKovraBoxType::btBox;
        // Called directly because setChecked emits no clicked, and a combo box already on the
        // loaded item reports no change. Without it the preview and the enabled states could still
        // show the defaults.
        boxChanged();
    }
    // Lines and arrow boxes fill the same six controls, but the colour is Color in the one and
    // LineColor in the other.
    if (line) {
        FLineColor->SetSelectColor(line->Color);
        FLineWidth->SetSelectWidth(line->LineWidth);
        FLineStyle->SetSelectStyle(line->LineStyle);
        FArrowHeadStyle->SetArrowHeadStyle(line->ArrowHeadStyle);
        FArrowHeadWidth->SetArrowHeadWidthStyle(line->ArrowHeadWidthStyle);
        FArrowHeadLength->SetArrowHeadLengthStyle(line->ArrowHeadLengthStyle);
    } else if (arrow) {
        FLineColor->SetSelectColor(arrow->LineColor);
        FLineWidth->SetSelectWidth(arrow->LineWidth);
        FLineStyle->SetSelectStyle(arrow->LineStyle);
        FArrowHeadStyle->SetArrowHeadStyle(arrow->ArrowHeadStyle);
        FArrowHeadWidth->SetArrowHeadWidthStyle(arrow->ArrowHeadWidthStyle);
        FArrowHeadLength->SetArrowHeadLengthStyle(arrow->ArrowHeadLengthStyle);
    }
    lineChanged();
}

// Puts the font together from the lists, the boxes and the colour. The edits are not read: their
// text only searches the lists.
void TfrmKovraGraphUOOption::rebuildFont() {
    // A property whose list has no selection keeps its value.
    if (!FFontNameListBox->FontName().empty())
        FFont.Name = FFontNameListBox->FontName();
    // The row must be selected as well as current. scrollLists drops both while the user types, so
    // typing alone changes no size; the style below follows the same rule.
    if (const QListWidgetItem* size = LBFontSize->currentItem(); size && size->isSelected())
        FFont.Size = size->text().toInt();
    if (const QListWidgetItem* style = LBFontStyle->currentItem(); style && style->isSelected()) {
        const int row = LBFontStyle->row(style);
        // Row 3 sets both flags and row 0 clears both, so picking a style replaces the old one
        // entirely.
        FFont.Italic = row == 1 || row == 3;
        FFont.Bold = row == 2 || row == 3;
    }
    FFont.Underline = CBUnderLine->isChecked();
    FFont.StrikeOut = CBStrikeOut->isChecked();
    // No colour chosen in the combo box leaves the font's colour as it is.
    if (FFontColor->SelectColor() != kKovraColorNone)
        FFont.Color = FFontColor->SelectColor();
    PLPreview->setFont(KovraQFont(FFont));
}

// Serves the check boxes and combo boxes of the box page alike, so it copies all the values
// instead of finding out which one changed.
void TfrmKovraGraphUOOption::boxChanged() {
    const bool fill = !CBFillNone->isChecked(), border = !CBBorderNone->isChecked();
    // Disabled controls keep their selection, and OK writes it as well. Clearing "None" later
    // therefore brings back the earlier fill.
    for (QWidget* w : std::initializer_list<QWidget*>{FBoxFilledColor, FBoxFilledPatternStyle, FBoxFilledPatternColor})
        w->setEnabled(fill);
    FBoxBorderColor->setEnabled(border);
    FBoxBorderWeight->setEnabled(border);
    FBoxPreview->IsFilled = fill;
    FBoxPreview->FilledColor = FBoxFilledColor->SelectColor();
    FBoxPreview->PatternStyle = FBoxFilledPatternStyle->PatternStyle();
    FBoxPreview->PatternColor = FBoxFilledPatternColor->SelectColor();
    FBoxPreview->IsBorder = border;
    FBoxPreview->BorderColor = FBoxBorderColor->SelectColor();
    FBoxPreview->BorderWidth = FBoxBorderWeight->SelectWidth();
    // The values above are plain members of the preview, so it has to be asked to draw itself
    // again.
    FBoxPreview->update();
}

// One handler for the six line controls. It touches only the preview; the object gets the values
// in BtnOKClick.
void TfrmKovraGraphUOOption::lineChanged() {
    FArrowHeadPreview->LineColor = FLineColor->SelectColor();
    FArrowHeadPreview->LineStyle = FLineStyle->SelectStyle();
    FArrowHeadPreview->LineWidth = FLineWidth->SelectWidth();
    FArrowHeadPreview->Style = FArrowHeadStyle->ArrowHeadStyle();
    FArrowHeadPreview->WidthStyle = FArrowHeadWidth->ArrowHeadWidthStyle();
    FArrowHeadPreview->LengthStyle = FArrowHeadLength->ArrowHeadLengthStyle();
    FArrowHeadPreview->update();
}

// Follows the typing: each list is moved to the item nearest to its edit, for all three pairs
// whichever edit was used.
void TfrmKovraGraphUOOption::scrollLists() {
    const std::pair<QListWidget*, QLineEdit*> pairs[] = {
        {FFontNameListBox, EdFontName}, {LBFontStyle, EdFontStyle}, {LBFontSize, EdFontSize}};
    for (const auto& [list, edit] : pairs) {
        const int at = uoNearestItem(list, edit->text());
        // Dropping the selection makes rebuildFont keep the present value until the user picks an
        // item again.
        list->clearSelection();
        list->setCurrentRow(-1);
        // The match is moved to the top because eventFilter picks the topmost visible item when an
        // arrow key leads into the list. With no match the list stays where it is.
        if (at >= 0)
            list->scrollToItem(list->item(at), QAbstractItemView::PositionAtTop);
    }
}

bool TfrmKovraGraphUOOption::eventFilter(QObject* AWatched, QEvent* AEvent) {
    auto* edit = qobject_cast<QLineEdit*>(AWatched);
    if (!edit)
        return QDialog::eventFilter(AWatched, AEvent);
    // The name and style edits are told apart by pointer; the remaining watched edit is the one
    // for the size.
    QListWidget* list = edit == EdFontName    ? static_cast<QListWidget*>(FFontNameListBox)
                        : edit == EdFontStyle ? LBFontStyle
                                              : LBFontSize;
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        // Up and Down leave the edit for its list. Returning true keeps the key from the edit
        // itself.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The topmost visible item, and the keyboard to the list.
            if (QListWidgetItem* top = list->itemAt(2, 2))
                list->setCurrentItem(top);
            list->setFocus();
            return true;
        }
    } else if (AEvent->type() == QEvent::KeyRelease) {
        // The search waits for the release, because on the press the edit does not hold the new
        // character yet. An arrow key is left out, since scrollLists would drop the item its press
        // has just made current.
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            scrollLists();
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmKovraGraphUOOption::BtnOKClick() {
    if (!UserObject)
        return;
    // The objects draw in XOR: painted once to take the old look away, once
    // after the change.
    UserObject->Paint();
    // Takes the base class, so that texts and arrow boxes get their box part through the same
    // steps.
    const auto applyBox = [this](TZrKovraChartBox& ABox) {
        ABox.IsFilled = !CBFillNone->isChecked();
        ABox.FilledColor = FBoxFilledColor->SelectColor();
        ABox.PatternStyle = FBoxFilledPatternStyle->PatternStyle();
        ABox.PatternColor = FBoxFilledPatternColor->SelectColor();
        ABox.IsBorder = !CBBorderNone->isChecked();
        ABox.BorderColor = FBoxBorderColor->SelectColor();
        ABox.BorderWidth = FBoxBorderWeight->SelectWidth();
    };
    // FFont replaces the object's font as a whole, including the parts that were only loaded and
    // never changed.
    const auto applyText = [this](TZrKovraChartText& AText) {
        AText.Font = FFont;
        AText.SetAlignment(RGText[0]->isChecked()   ? TAlignment::taLeftJustify
                           : RGText[1]->isChecked() ? TAlignment::taCenter
                                                    : TAlignment::taRightJustify);
    };
    // The order goes from the derived classes to their bases. Testing for a box first would also
    // catch texts and arrow boxes, and their font, alignment and line settings would be lost.
    if (auto* line = dynamic_cast<TZrKovraChartLine*>(UserObject)) {
        line->Color = FLineColor->SelectColor();
        line->LineStyle = FLineStyle->SelectStyle();
        line->LineWidth = FLineWidth->SelectWidth();
        line->ArrowHeadStyle = FArrowHeadStyle->ArrowHeadStyle();
        line->ArrowHeadWidthStyle = FArrowHeadWidth->ArrowHeadWidthStyle();
        line->ArrowHeadLengthStyle = FArrowHeadLength->ArrowHeadLengthStyle();
    } else if (auto* arrow = dynamic_cast<TZrKovraChartArrowBox*>(UserObject)) {
        arrow->LineColor = FLineColor->SelectColor();
        arrow->LineWidth = FLineWidth->SelectWidth();
        arrow->LineStyle = FLineStyle->SelectStyle();
        arrow->ArrowHeadStyle = FArrowHeadStyle->ArrowHeadStyle();
        arrow->ArrowHeadWidthStyle = FArrowHeadWidth->ArrowHeadWidthStyle();
        arrow->ArrowHeadLengthStyle = FArrowHeadLength->ArrowHeadLengthStyle();
        applyText(*arrow);
        applyBox(*arrow);
    } else if (auto* text = dynamic_cast<TZrKovraChartText*>(UserObject)) {
        applyText(*text);
        applyBox(*text);
    } else if (auto* box = dynamic_cast<TZrKovraChartBox*>(UserObject)) {
        applyBox(*box);
    }
    // Must be reached on each path after the first Paint, or the object would stay erased. For an
    // object of none of the classes above the two paints cancel out and it looks as before.
    UserObject->Paint();
}

}  // namespace kovra
