#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/format/UILanguage.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/ui/ZrKovraCustomIndicatorTree.h"
#include "kovra/ui/ZrKovraIndicatorTree.h"
#include "kovra/ui/ZrKovraTreeHint.h"
#include "kovra/ui/ZrKovraTreeView.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/tests/KovraTestFrame.h"
#include "kovra/ui/uZrKovraSearch.h"
#include "kovra/ui/ufrmKovraCustomDataDlg.h"
#include "kovra/ui/ufrmKovraCustomDataImportDlg.h"
#include "kovra/ui/ufrmKovraCustomDeleteDlg.h"
#include "kovra/ui/ufrmKovraCustomExportDlg.h"
#include "kovra/ui/ufrmKovraNewIndicateDlg.h"
#include "platform/gfx/Canvas.h"
#include "testkit/Packed.h"
#include "testkit/WaitFor.h"

using namespace kovra;

namespace {

// Colours the rows are painted with, as the screen shows them.
const QRgb kGridColour = qRgb(0xF0, 0xF0, 0xF0);
const QRgb kNoteBlue = qRgb(0x00, 0x60, 0xC0);
const QRgb kGlyphGrey = qRgb(0x80, 0x80, 0x80);

// The base with rows of its own: each item's record in a map; an item
// without one has no data.
class TTestTreeView : public TZrKovraTreeView {
public:
    TTestTreeView() {
        setColumnCount(4);
        for (int i = 0; i < 4; ++i)
            setColumnWidth(i, 150);
        EnableHeaderSort();
    }
    QTreeWidgetItem* AddRow(QTreeWidgetItem* AParent, const std::string& AName, bool AFolder) {
        auto* item = AParent ? new QTreeWidgetItem(AParent) : new QTreeWidgetItem(this);
        TZrKovraSeriesInfo5 info{};
        SetFieldText(info.Description, AName);
        info.IsFolder = AFolder ? 1 : 0;
        info.Id = static_cast<std::int64_t>(Rows.size()) + 1;
        Rows[item] = info;
        return item;
    }
    std::map<const QTreeWidgetItem*, TZrKovraSeriesInfo5> Rows;
    int Sorted = 0;

protected:
    bool GetNodeInfo(const QTreeWidgetItem* AItem, TZrKovraSeriesInfo5& AInfo) const override {
        const auto it = Rows.find(AItem);
        if (it == Rows.end())
            return false;
        AInfo = it->second;
        return true;
    }
    bool IsFolderRow(const QTreeWidgetItem* AItem) const override {
        const auto it = Rows.find(AItem);
        return it != Rows.end() && it->second.IsFolder;
    }
    void DrawFirstColumn(gfx::Canvas& ACanvas, const QTreeWidgetItem*, const TZrKovraSeriesInfo5& AInfo,
                         const gfx::Rect& ARow, int ARight0) const override {
        DrawColumnText(ACanvas, std::string(FieldText(AInfo.Description)), {ARow.left + 2, 1, ARight0, ARow.bottom});
    }
    void SortRows() override { ++Sorted; }
};

int countColour(const QImage& AImage, const QRect& AArea, QRgb AColour) {
    int n = 0;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x)
            n += AImage.pixel(x, y) == AColour;
    return n;
}

}  // namespace

// The header and the rows move sideways as one piece, by 15 pixels a line,
// up to the columns' right end; a tree wider than its columns does not move.
TEST(KovraTreeView, TheHeaderFollowsTheRowsSideways) {
    TTestTreeView tree;
    tree.AddRow(nullptr, "GDP", false);
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    QScrollBar* bar = tree.horizontalScrollBar();
    // A header 19 pixels high, the rows right under it.
    EXPECT_EQ(tree.header()->height(), 19);
    EXPECT_EQ(tree.viewport()->geometry().top(), tree.header()->geometry().bottom() + 1);
    EXPECT_EQ(tree.ColumnsWidth(), 600);
    EXPECT_EQ(tree.ColumnRight(0), 148);
    EXPECT_EQ(tree.ColumnRight(3), 598);
    EXPECT_EQ(tree.ColumnRight(4), -2);
    EXPECT_EQ(tree.ColumnRight(-1), -2);
    EXPECT_EQ(bar->maximum(), tree.ColumnsWidth() - tree.viewport()->width());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 15);
    EXPECT_EQ(tree.header()->offset(), 15);
    bar->setValue(bar->maximum());
    EXPECT_EQ(tree.header()->offset(), tree.ColumnsWidth() - tree.viewport()->width()) << "the right end";
    tree.resize(800, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(tree.header()->offset(), 0);
}

// A folder is a caption band, an indicator a grid row whose bottom line
// closes its block only before a folder row and at the tree's end; a row
// without data stays blank.
TEST(KovraTreeView, GridRowsCloseTheirBlockBeforeAFolderAndAtTheEnd) {
    TTestTreeView tree;
    QTreeWidgetItem* prices = tree.AddRow(nullptr, "Prices", true);
    QTreeWidgetItem* cpi = tree.AddRow(prices, "CPI", false);
    QTreeWidgetItem* ppi = tree.AddRow(prices, "PPI", false);
    QTreeWidgetItem* output = tree.AddRow(nullptr, "Output", true);
    QTreeWidgetItem* gdp = tree.AddRow(output, "GDP", false);
    auto* stray = new QTreeWidgetItem(&tree);
    stray->setText(0, QStringLiteral("stray"));
    tree.expandAll();
    tree.resize(700, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const QImage picture = tree.viewport()->grab().toImage();
    const auto bottomLine = [&](QTreeWidgetItem* AItem) {
        const QRect row = tree.visualItemRect(AItem);
        return countColour(picture, QRect(160, row.bottom(), 130, 1), kGridColour);
    };
    const auto topLine = [&](QTreeWidgetItem* AItem) {
        const QRect row = tree.visualItemRect(AItem);
        return countColour(picture, QRect(160, row.top(), 130, 1), kGridColour);
    };
    EXPECT_EQ(bottomLine(cpi), 0) << "a row inside a block";
    EXPECT_EQ(bottomLine(ppi), 130) << "before a folder";
    EXPECT_EQ(bottomLine(gdp), 0) << "a row without data follows";
    EXPECT_EQ(topLine(cpi), 130);
    // The cells' lines at each section's right edge but the last.
    const QRect row = tree.visualItemRect(cpi);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(picture.pixel(tree.ColumnRight(c), row.center().y()), kGridColour) << c;
    // The folder: a band without grid lines, its glyph at its level.
    EXPECT_EQ(topLine(prices), 0);
    EXPECT_GT(countColour(picture, QRect(0, tree.visualItemRect(prices).top(), 14, 14), kGlyphGrey), 10);
    const QRect blank = tree.visualItemRect(stray);
    const QRgb ground = picture.pixel(5, blank.center().y());
    EXPECT_EQ(countColour(picture, blank, ground), blank.width() * blank.height()) << "nothing painted";
    delete stray;
    const QImage last = tree.viewport()->grab().toImage();
    const QRect gdpRow = tree.visualItemRect(gdp);
    EXPECT_EQ(countColour(last, QRect(160, gdpRow.bottom(), 130, 1), kGridColour), 130) << "the last row";
}

// Every header click flips the order, whichever section it is on; the
// first click of a fresh tree sorts descending.
TEST(KovraTreeView, HeaderClicksFlipTheOrderOnAnySection) {
    TTestTreeView tree;
    tree.AddRow(nullptr, "GDP", false);
    QHeaderView* h = tree.header();
    const auto click = [h](int ASection) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(ASection) + 5, 5));
    };
    EXPECT_EQ(tree.SortSection(), -1);
    click(1);
    EXPECT_EQ(tree.SortSection(), 1);
    EXPECT_EQ(tree.SortMode(), TKovraSortMode::smDesc);
    click(2);
    EXPECT_EQ(tree.SortSection(), 2);
    EXPECT_EQ(tree.SortMode(), TKovraSortMode::smAsc) << "section 2 after section 1 reverses";
    EXPECT_EQ(tree.Sorted, 2);
}

// A glyph's slot answers strictly inside the row's height and its 15 pixels.
TEST(KovraTreeView, AGlyphSlotAnswersInsideItsFifteenPixels) {
    const QRect row(0, 40, 600, 18);
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{21, 49, true},  {20, 49, false}, {34, 49, true}, {35, 49, false},
                 {25, 40, false}, {25, 41, true},  {25, 57, true}, {25, 58, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TZrKovraTreeView::IsGlyphSlotHit(row, c.x, c.y, 20), c.hit) << c.x << "," << c.y;
}

// A double click right of a folder's glyph opens it one level, or closes it
// with its children; on the glyph's place, on an indicator or on a row
// without data it toggles nothing.
TEST(KovraTreeView, ADoubleClickRightOfTheGlyphTogglesAFolder) {
    TTestTreeView tree;
    QTreeWidgetItem* prices = tree.AddRow(nullptr, "Prices", true);
    QTreeWidgetItem* consumer = tree.AddRow(prices, "Consumer", true);
    tree.AddRow(consumer, "CPI", false);
    auto* stray = new QTreeWidgetItem(&tree);
    new QTreeWidgetItem(stray);
    tree.resize(700, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const auto dbl = [&](QTreeWidgetItem* AItem, int AX) {
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, QPoint(AX, tree.visualItemRect(AItem).center().y()));
    };
    dbl(prices, 60);
    EXPECT_TRUE(prices->isExpanded());
    EXPECT_FALSE(consumer->isExpanded()) << "one level";
    consumer->setExpanded(true);
    dbl(prices, 60);
    EXPECT_FALSE(prices->isExpanded());
    EXPECT_FALSE(consumer->isExpanded()) << "closed with its children";
    prices->setExpanded(true);
    dbl(consumer, tree.indentation() + 8);
    EXPECT_FALSE(consumer->isExpanded()) << "on the glyph's place";
    consumer->setExpanded(true);
    dbl(consumer->child(0), 80);
    EXPECT_TRUE(consumer->isExpanded()) << "an indicator row";
    EXPECT_TRUE(consumer->child(0)->isSelected());
    dbl(stray, 60);
    EXPECT_FALSE(stray->isExpanded()) << "a row without data";
}

namespace {

// The catalogue tree over hand-made nodes: a folder of three indicators,
// GDP with a note; the properties from a map, as the page holds them.
class IndicatorTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSaved = core::format::UILanguageID();
        core::format::SwitchUILanguage(1033);
        build(std::make_unique<TIndictionTreeView>());
    }
    // The same rows in the user tree of the set of owner 77.
    void useUserTree() {
        FItems.reset();
        FTree.reset();
        FNodes.clear();
        FProps.clear();
        FUserSet.OwnerID = 77;
        auto view = std::make_unique<TCustomIndictionTreeView>();
        view->SetCustomTree(&FUserSet);
        build(std::move(view));
        // The set holds an indicator behind each row: its name in its
        // properties' description.
        for (const auto& n : FNodes) {
            auto* p = new TZrKovraCustomIndicate;
            p->SetId(n->Id);
            p->SetParentId(n->Id < 100 ? 0 : 10);
            p->SetIsFolder(n->Id < 100);
            if (const auto it = FProps.find(n->Id); it != FProps.end())
                p->Props = it->second;
            else
                p->SetIndicateName(n->Id == 10 ? "National accounts" : "Empty");
            FUserSet.AddIndicate(p);
        }
        FTree->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FTree.get()));
    }
    void build(std::unique_ptr<TIndictionTreeView> AView) {
        FTree = std::move(AView);
        FItems = std::make_unique<TZrKovraTreeWidgetItems>(*FTree);
        FTree->NodeProps = [this](const TKovraTreeNode& ANode) -> const TKovraTreeNodeProps4* {
            const auto it = FProps.find(ANode.Id);
            return it == FProps.end() ? nullptr : &it->second;
        };
        folder = node(10, true);
        empty = node(11, true);
        FFolder = TZrKovraTreeWidgetItems::ItemOf(FItems->AddTopItem(folder, "National accounts"));
        FEmpty = TZrKovraTreeWidgetItems::ItemOf(FItems->AddTopItem(empty, "Empty"));
        FGdp = child(101, "GDP", true);
        FCpi = child(102, "CPI", false);
        FM2 = child(103, "M2", false);
        FTree->expandAll();
        FTree->resize(1100, 300);
    }
    void TearDown() override {
        FTree.reset();
        core::format::SwitchUILanguage(FSaved);
    }
    TKovraTreeNode* node(std::int64_t AId, bool AFolder) {
        FNodes.push_back(std::make_unique<TKovraTreeNode>());
        FNodes.back()->Id = AId;
        FNodes.back()->PFlags = EncodeNodeFlags(AFolder, true);
        return FNodes.back().get();
    }
    QTreeWidgetItem* child(std::int64_t AId, const std::string& AName, bool ANote) {
        TKovraTreeNodeProps4& p = FProps[AId];
        p = TKovraTreeNodeProps4{};
        SetFieldText(p.Description, AName + " series");
        SetFieldText(p.Identity, "KV0" + std::to_string(AId));
        SetFieldText(p._Unit, "%");
        SetFieldText(p.Source, "Bureau");
        SetFieldText(p.Country, "China");
        p.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftQuarterly);
        p.HasNote = ANote ? 1 : 0;
        return TZrKovraTreeWidgetItems::ItemOf(FItems->AddChildItem(FFolder, node(AId, false), AName));
    }
    int rowY(QTreeWidgetItem* AItem) const { return FTree->visualItemRect(AItem).center().y(); }

    int FSaved = 0;
    TZrKovraCustomTree FUserSet;
    std::unique_ptr<TIndictionTreeView> FTree;
    std::unique_ptr<TZrKovraTreeWidgetItems> FItems;
    std::vector<std::unique_ptr<TKovraTreeNode>> FNodes;
    std::map<std::int64_t, TKovraTreeNodeProps4> FProps;
    TKovraTreeNode *folder = nullptr, *empty = nullptr;
    QTreeWidgetItem *FFolder = nullptr, *FEmpty = nullptr, *FGdp = nullptr, *FCpi = nullptr, *FM2 = nullptr;
};

}  // namespace

// Nine sections by the screen's width, captioned in the interface's
// language; an indicator's cells are its properties, none before they come.
TEST_F(IndicatorTreeTest, NineColumnsOfTheIndicatorsProperties) {
    EXPECT_EQ(TIndictionTreeView::ColumnWidths(800), TIndictionTreeView::ColumnWidths(1024));
    EXPECT_EQ(TIndictionTreeView::ColumnWidths(1024)[0], 400);
    EXPECT_EQ(TIndictionTreeView::ColumnWidths(1152)[6], 150);
    EXPECT_EQ(TIndictionTreeView::ColumnWidths(1920)[0], 580);
    EXPECT_EQ(TIndictionTreeView::ColumnWidths(1920)[6], 180);
    ASSERT_EQ(FTree->columnCount(), 9);
    EXPECT_FALSE(FTree->isHeaderHidden());
    EXPECT_EQ(FTree->headerItem()->text(0).toStdString(), "Description");
    EXPECT_EQ(FTree->headerItem()->text(8).toStdString(), "Idenitifier");
    EXPECT_EQ(FTree->headerItem()->textAlignment(3) & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(FTree->CellText(FGdp, 1), GetFrequencyName(TZrKovraFreqType::ftQuarterly));
    EXPECT_EQ(FTree->CellText(FGdp, 2), "%");
    EXPECT_EQ(FTree->CellText(FGdp, 6), "Bureau");
    EXPECT_EQ(FTree->CellText(FGdp, 7), "China");
    EXPECT_EQ(FTree->CellText(FGdp, 8), "KV0101");
    core::format::SwitchUILanguage(2052);
    FTree->UpdateUILanguage();
    EXPECT_EQ(FTree->headerItem()->text(0).toStdString(), "指标名称");
    FProps.erase(103);
    TZrKovraSeriesInfo5 info{};
    ASSERT_TRUE(FTree->RowInfo(FM2, info));
    EXPECT_EQ(info.Props.HasData, 0) << "no properties yet";
    EXPECT_EQ(FieldText(info.Description), "M2");
    EXPECT_EQ(testkit::byCopy(info.Id), 103);
    TZrKovraSeriesInfo5 top{};
    ASSERT_TRUE(FTree->RowInfo(FFolder, top));
    EXPECT_EQ(top.IsFolder, 1);
}

// The note glyph starts the name cell of an indicator with a note; its
// siblings' names start right of the glyphs' place. A left click on it
// opens the indicator's note (the user's own carry their owner); beside it,
// with the right button or on a row without a note, nothing opens.
TEST_F(IndicatorTreeTest, TheNoteGlyphShowsAndOpensTheIndicatorsNote) {
    FTree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FTree.get()));
    const int left = FTree->indentation();  // the indicators' level
    EXPECT_EQ(FTree->NameLeft(FCpi), left + 17);
    EXPECT_EQ(FTree->NameLeft(FFolder), 2) << "a top-level row has no siblings' note";
    const QImage picture = FTree->viewport()->grab().toImage();
    const auto blue = [&](QTreeWidgetItem* AItem) {
        const QRect row = FTree->visualItemRect(AItem);
        return countColour(picture, QRect(left + 2, row.top(), 14, row.height()), kNoteBlue);
    };
    EXPECT_GT(blue(FGdp), 50);
    EXPECT_EQ(blue(FCpi), 0);

    std::vector<std::pair<std::int64_t, std::int64_t>> notes;
    FTree->OnShowNote = [&](std::int64_t AOwner, std::int64_t AId) { notes.emplace_back(AOwner, AId); };
    const auto click = [&](QTreeWidgetItem* AItem, int AX, Qt::MouseButton AButton = Qt::LeftButton) {
        QTest::mouseClick(FTree->viewport(), AButton, {}, QPoint(AX, rowY(AItem)));
    };
    click(FGdp, left + 8);
    EXPECT_EQ(notes, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 101}}));
    EXPECT_TRUE(FTree->IsClickNote());
    EXPECT_TRUE(FGdp->isSelected()) << "the click selects too";
    click(FGdp, left + 40);
    EXPECT_FALSE(FTree->IsClickNote());
    // The popup would wait for a choice: the click alone.
    FTree->setContextMenuPolicy(Qt::PreventContextMenu);
    click(FGdp, left + 8, Qt::RightButton);
    click(FCpi, left + 8);
    EXPECT_EQ(notes.size(), 1u);

    useUserTree();
    FTree->OnShowNote = [&](std::int64_t AOwner, std::int64_t AId) { notes.emplace_back(AOwner, AId); };
    click(FGdp, left + 8);
    EXPECT_EQ(notes.back(), (std::pair<std::int64_t, std::int64_t>{77, 101})) << "the user's own note";
}

// A double click on an indicator adds it to the work file and loads
// nothing; on a folder it adds nothing and toggles the folder.
TEST_F(IndicatorTreeTest, ADoubleClickAddsAnIndicatorToTheWorkFile) {
    TKovraTestFrame frame;
    FTree->SetMainFrame(&frame);
    FTree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FTree.get()));
    // A mouse's double click: a click, then the second press.
    const auto dbl = [&](QTreeWidgetItem* AItem) {
        QTest::mouseClick(FTree->viewport(), Qt::LeftButton, {}, QPoint(80, rowY(AItem)));
        QTest::mouseDClick(FTree->viewport(), Qt::LeftButton, {}, QPoint(80, rowY(AItem)));
    };
    dbl(FCpi);
    EXPECT_EQ(frame.Added, 1);
    EXPECT_EQ(frame.Loaded, 0) << "loading is Ctrl+T's";
    dbl(FFolder);
    EXPECT_EQ(frame.Added, 1) << "a folder";
    EXPECT_FALSE(FFolder->isExpanded());
    frame.PageIndex = 1;
    FFolder->setExpanded(true);
    dbl(FCpi);
    EXPECT_EQ(frame.Added, 1) << "on the graph page";
    FTree->SetMainFrame(nullptr);
}

// A row of the user tree is its indicator's: the name from its properties,
// the set's owner, the properties themselves; a row whose indicator the set
// lacks is all zero.
TEST_F(IndicatorTreeTest, TheUserTreesRowsComeFromTheirIndicators) {
    useUserTree();
    TZrKovraSeriesInfo5 info{};
    ASSERT_TRUE(FTree->RowInfo(FCpi, info));
    EXPECT_EQ(FieldText(info.Description), "CPI series");
    EXPECT_EQ(testkit::byCopy(info.Id), 102);
    EXPECT_EQ(testkit::byCopy(info.OwnerId), 77);
    EXPECT_EQ(info.IsFolder, 0);
    EXPECT_EQ(info.Props.HasData, 1);
    EXPECT_EQ(FieldText(info.Props.Identity), "KV0102");
    ASSERT_TRUE(FTree->RowInfo(FFolder, info));
    EXPECT_EQ(FieldText(info.Description), "National accounts");
    EXPECT_EQ(info.IsFolder, 1);
    TZrKovraCustomIndicate* m2 = FUserSet.IndicateById(103);
    FUserSet.DeleteIndicate(m2);
    delete m2;
    ASSERT_TRUE(FTree->RowInfo(FM2, info));
    const TZrKovraSeriesInfo5 zero{};
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0) << "no indicator: a zero record";
}

// Taking rows out of the user tree leaves the set alone, unless the tree is
// told to free them: then each row, with the rows under it, takes its
// indicator out of the set.
TEST_F(IndicatorTreeTest, DeletedRowsFreeTheirIndicatorsOnlyWhenAsked) {
    useUserTree();
    auto& view = static_cast<TCustomIndictionTreeView&>(*FTree);
    EXPECT_FALSE(view.IsFreeKovraTreeNodeOnDeleteNode());
    delete FM2;
    EXPECT_EQ(FUserSet.Count(), 5);
    EXPECT_TRUE(FUserSet.IndicateById(103));
    view.SetIsFreeKovraTreeNodeOnDeleteNode(true);
    delete FFolder;
    EXPECT_EQ(FUserSet.Count(), 2);
    EXPECT_FALSE(FUserSet.IndicateById(10));
    EXPECT_FALSE(FUserSet.IndicateById(101));
    EXPECT_FALSE(FUserSet.IndicateById(102));
    EXPECT_TRUE(FUserSet.IndicateById(11));
    FM2 = FFolder = FGdp = FCpi = nullptr;
}

// The user's own folders keep their glyph without children; the catalogue's
// childless folders show none. A folder row closes the block above it.
TEST_F(IndicatorTreeTest, TheUsersEmptyFoldersKeepTheirGlyph) {
    FTree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FTree.get()));
    const auto glyph = [&] {
        const QImage picture = FTree->viewport()->grab().toImage();
        const QRect row = FTree->visualItemRect(FEmpty);
        return countColour(picture, QRect(0, row.top(), 14, row.height()), kGlyphGrey);
    };
    EXPECT_EQ(glyph(), 0);
    useUserTree();
    EXPECT_GT(glyph(), 10);
    const QImage picture = FTree->viewport()->grab().toImage();
    const QRect m2 = FTree->visualItemRect(FM2);
    EXPECT_EQ(countColour(picture, QRect(100, m2.bottom(), 290, 1), kGridColour), 0)
        << "a childless folder starts no block";
    new QTreeWidgetItem(FEmpty);
    const QImage after = FTree->viewport()->grab().toImage();
    EXPECT_EQ(countColour(after, QRect(100, m2.bottom(), 290, 1), kGridColour), 290) << "before a folder row";
}

namespace {

// The entries of a tree's popup: "-" a separator, "~" a disabled entry.
std::vector<std::string> popupEntries(const TZrKovraTreeView& ATree) {
    std::vector<std::string> out;
    for (QAction* a : ATree.PopupMenu()->actions())
        out.push_back(a->isSeparator() ? "-" : (a->isEnabled() ? "" : "~") + a->text().toStdString());
    return out;
}

}  // namespace

// The catalogue's actions 0 to 3 and the user tree's 4 to 12: their
// captions and shortcuts, the popups' order, what each enables by the
// selection, the frame's page and mode, and the trees' keys.
TEST(KovraIndicatorTrees, ActionsCaptionsShortcutsPopupsAndEnabling) {
    const int saved = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    TKovraTestFrame frame;
    TIndictionTreeView catalogue;
    TCustomIndictionTreeView own;
    const struct {
        int Index;
        const char* Caption;
        const char* Key;
    } actions[] = {
        {0, "Add Series...", "Ctrl+D"}, {1, "Load Data", "Ctrl+T"}, {2, "Search", "Ctrl+F"},
        {3, "Collapse All...", ""},     {4, "Import UPD File", ""}, {5, "Export UPD File", ""},
        {6, "Import Excel File", ""},   {7, "New Folder", ""},      {8, "New Subfolder", ""},
        {9, "New Indicator", ""},       {10, "Rename", "F2"},       {11, "Delete", "Del"},
        {12, "Manual Edit", ""},
    };
    for (const auto& a : actions) {
        QAction* action = own.Action(a.Index);
        ASSERT_TRUE(action) << a.Index;
        EXPECT_EQ(action->text().toStdString(), a.Caption) << a.Index;
        EXPECT_EQ(action->shortcut().toString().toStdString(), a.Key) << a.Index;
        if (a.Index <= 3) {
            EXPECT_EQ(catalogue.Action(a.Index)->text().toStdString(), a.Caption);
        }
    }
    EXPECT_EQ(catalogue.Action(4), nullptr);
    core::format::SwitchUILanguage(2052);
    own.UpdateUILanguage();
    EXPECT_EQ(own.Action(1)->text().toStdString(), "提取数据");
    EXPECT_EQ(own.Action(12)->text().toStdString(), "手工编辑");
    core::format::SwitchUILanguage(1033);
    own.UpdateUILanguage();

    // The user's set: a folder with an indicator, bound as the page binds it.
    TZrKovraCustomTree set;
    set.OwnerID = 77;
    const auto add = [&set](std::int64_t AId, std::int64_t AParent, bool AFolder) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(AId);
        p->SetParentId(AParent);
        p->SetIsFolder(AFolder);
        p->SetIndicateName(AFolder ? "Shops" : "North");
        set.AddIndicate(p);
    };
    std::vector<std::unique_ptr<TKovraTreeNode>> nodes;
    const auto node = [&nodes](std::int64_t AId, bool AFolder) {
        nodes.push_back(std::make_unique<TKovraTreeNode>());
        nodes.back()->Id = AId;
        nodes.back()->PFlags = EncodeNodeFlags(AFolder, true);
        return nodes.back().get();
    };
    TZrKovraTreeWidgetItems items(own);
    own.SetCustomTree(&set);
    own.SetMainFrame(&frame);
    catalogue.SetMainFrame(&frame);
    // An empty set takes a first folder, and only that.
    EXPECT_EQ(
        popupEntries(own),
        (std::vector<std::string>{"~Add Series...", "~Load Data", "Search", "-", "Collapse All...", "-", "New Folder",
                                  "~New Subfolder", "~New Indicator", "-", "~Import Excel File", "~Export UPD File",
                                  "~Import UPD File", "-", "~Rename", "~Delete", "~Manual Edit"}));
    add(1, 0, true);
    add(2, 1, false);
    QTreeWidgetItem* shops = TZrKovraTreeWidgetItems::ItemOf(items.AddTopItem(node(1, true), "Shops"));
    QTreeWidgetItem* north = TZrKovraTreeWidgetItems::ItemOf(items.AddChildItem(shops, node(2, false), "North"));
    frame.Custom = true;
    frame.CanView = true;
    // Enabled entries (catalogue's and user's) by the selection and the frame.
    const struct {
        QTreeWidgetItem* Selected;
        int Page;
        bool Custom;
        std::string Enabled;  // a digit per action 0 to 12: 1 enabled
    } cases[] = {
        {nullptr, 0, true, "1111000000000"}, {shops, 0, true, "1111111111110"},  {north, 0, true, "1111010100111"},
        {north, 1, true, "1111000000000"},   {north, 0, false, "1111000000000"},
    };
    for (const auto& c : cases) {
        frame.PageIndex = c.Page;
        frame.Custom = c.Custom;
        own.clearSelection();
        own.setCurrentItem(c.Selected);
        own.UpdateActions();
        std::string enabled;
        for (int i = 0; i <= 12; ++i)
            enabled += own.Action(i)->isEnabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.Enabled) << (c.Selected ? c.Selected->text(0).toStdString() : "none") << " page " << c.Page
                                      << " custom " << c.Custom;
    }
    frame.CanView = false;
    catalogue.UpdateActions();
    EXPECT_EQ(popupEntries(catalogue),
              (std::vector<std::string>{"~Add Series...", "~Load Data", "Search", "-", "Collapse All..."}));

    // Keys: exactly Ctrl with D adds, with T adds and loads; Del asks the
    // host's deletion, F2 opens the name's editor.
    frame.PageIndex = 0;
    frame.Custom = true;
    // Del opens the deletion dialog (cancelled here): counted.
    int deletions = 0;
    own.Adapter = []() -> TZrKovraCustomDataAdapter& { throw std::runtime_error("no store in this test"); };
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&deletions] {
        if (auto* dialog = dynamic_cast<TfrmKovraCustomDeleteDlg*>(QApplication::activeModalWidget())) {
            ++deletions;
            static_cast<QDialog*>(dialog)->reject();
        }
    });
    canceller.start(5);
    own.setCurrentItem(north);
    QTest::keyClick(&own, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame.Added, 0);
    QTest::keyClick(&own, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(frame.Added, 1);
    QTest::keyClick(&catalogue, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(frame.Added, 2);
    EXPECT_EQ(frame.Loaded, 1);
    frame.PageIndex = 1;
    QTest::keyClick(&catalogue, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(frame.Added, 2) << "a graph page adds nothing";
    QTest::keyClick(&own, Qt::Key_Delete);
    EXPECT_EQ(deletions, 1);
    QTest::keyClick(&own, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(own.IsEditing());
    QTest::keyClick(&own, Qt::Key_F2);
    EXPECT_TRUE(own.IsEditing());
    own.EndRename();
    own.SetCustomTree(nullptr);
    core::format::SwitchUILanguage(saved);
}

// Ctrl+F and action 2 show the tree's own search form on the data page
// only: made with the tree, centred with its top at (height - 498) / 2,
// the same form each time, following the tree's language, freed with it.
TEST(KovraIndicatorTrees, TheSearchFormIsTheTreesOwn) {
    const int saved = core::format::UILanguageID();
    core::format::SwitchUILanguage(2052);
    TKovraTestFrame frame;
    auto catalogue = std::make_unique<TIndictionTreeView>();
    TCustomIndictionTreeView own;
    catalogue->SetMainFrame(&frame);
    own.SetMainFrame(&frame);
    QPointer<TfrmKovraSearch> form = catalogue->SearchForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->parentWidget(), catalogue.get());
    EXPECT_TRUE(form->isWindow());
    EXPECT_FALSE(form->isModal());
    ASSERT_TRUE(own.SearchForm());
    EXPECT_NE(own.SearchForm(), form.data()) << "each tree has its own";
    EXPECT_EQ(own.SearchForm()->parentWidget(), &own);

    // A graph page shows none, by the key or the action.
    frame.PageIndex = 1;
    QTest::keyClick(catalogue.get(), Qt::Key_F, Qt::ControlModifier);
    catalogue->Action(TIndictionTreeView::kActSearch)->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    // The data page: Ctrl+F shows it, with the frame, where it belongs.
    frame.PageIndex = 0;
    QTest::keyClick(catalogue.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form->isVisible()) << "exactly Ctrl";
    QTest::keyClick(catalogue.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->ResultTreeView()->MainFrame, &frame);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos(), QPoint((screen.width() - form->width()) / 2, (screen.height() - 498) / 2));
    EXPECT_EQ(form->windowTitle().toStdString(), "搜索");
    // Shown again by the action after a close: the same form, its words kept.
    form->CBInput->setEditText(QStringLiteral("GDP"));
    form->hide();
    catalogue->Action(TIndictionTreeView::kActSearch)->trigger();
    ASSERT_TRUE(testkit::waitFor([&] {
        QCoreApplication::processEvents();
        return form && form->isVisible();
    }));
    EXPECT_EQ(catalogue->SearchForm(), form.data());
    // A language switch reaches the shown form; a hidden one only in its
    // result list's header.
    core::format::SwitchUILanguage(1033);
    catalogue->UpdateUILanguage();
    EXPECT_EQ(form->windowTitle().toStdString(), "Search");
    EXPECT_EQ(form->ResultTreeView()->headerItem()->text(0).toStdString(), "Description");
    form->hide();
    core::format::SwitchUILanguage(2052);
    catalogue->UpdateUILanguage();
    EXPECT_EQ(form->windowTitle().toStdString(), "Search");
    EXPECT_EQ(form->ResultTreeView()->headerItem()->text(0).toStdString(), "指标名称");
    // The tree lets its frame go: so does the form; and it goes with the tree.
    catalogue->SetMainFrame(nullptr);
    EXPECT_EQ(form->ResultTreeView()->MainFrame, nullptr);
    catalogue.reset();
    EXPECT_FALSE(form);
    core::format::SwitchUILanguage(saved);
}

namespace {

// A catalogue of two folders: A holds x, y and the folder C (with z), B holds w.
std::shared_ptr<TKovraTree> twoFolderCatalogue() {
    TKovraTreeSerializer w;
    w.TreeNodes = {{"root", 1, 0, true}, {"A", 2, 1, true},  {"x", 4, 2, false}, {"y", 5, 2, false},
                   {"C", 6, 2, true},    {"z", 7, 6, false}, {"B", 3, 1, true},  {"w", 8, 3, false}};
    std::shared_ptr<TKovraTree> tree = LoadKovraTreeFromStream(w.Serialize(false, 45000.0), 0);
    tree->DBId = 3;
    tree->Language = core::format::UILanguageID();
    return tree;
}

std::vector<std::string> rowTexts(const QTreeWidgetItem* AItem) {
    std::vector<std::string> out;
    for (int i = 0; i < AItem->childCount(); ++i)
        out.push_back(AItem->child(i)->text(0).toStdString());
    return out;
}

// The class of the modal dialog that shows next, which is then cancelled
// ("" when none came).
std::string nextModalDialog(const std::function<void()>& AOpen) {
    std::string seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !seen.empty())
            return;
        // The import's help button is pressed where it shows (worksheets only).
        if (auto* import = dynamic_cast<TfrmKovraCustomDataImportDlg*>(dialog);
            import && import->btnOpenHelp->isVisible())
            import->btnOpenHelp->click();
        seen = dynamic_cast<TfrmKovraCustomDataImportDlg*>(dialog) ? "import"
               : dynamic_cast<TfrmKovraCustomExportDlg*>(dialog)   ? "export"
               : dynamic_cast<TfrmKovraCustomDeleteDlg*>(dialog)
                   ? "delete:" + static_cast<TfrmKovraCustomDeleteDlg*>(dialog)->Label1->text().toStdString()
               : dynamic_cast<TfrmKovraCustomDataDlg*>(dialog)  ? "data"
               : dynamic_cast<TfrmKovraNewIndicateDlg*>(dialog) ? "new indicator"
                                                                : "another";
        dialog->reject();
    });
    closer.start(5);
    AOpen();
    testkit::waitFor(
        [&seen] {
            QCoreApplication::processEvents();
            return !seen.empty();
        },
        std::chrono::seconds(5));
    return seen;
}

}  // namespace

// The catalogue tree binds the catalogue it holds a share of: the top level,
// a folder's children as it opens, every top-level folder one level down.
TEST(IndicatorTreeBinding, TheTreeBindsItsOwnCatalogueAndOpensTheFirstLevels) {
    SetCurrentDatabaseId(3);
    TIndictionTreeView view;
    std::weak_ptr<TKovraTree> held;
    {
        std::shared_ptr<TKovraTree> tree = twoFolderCatalogue();
        held = tree;
        view.SetKovraTree(tree);
    }
    ASSERT_FALSE(held.expired()) << "the view keeps the catalogue its rows point into";
    EXPECT_EQ(view.KovraTree(), held.lock());
    EXPECT_EQ(view.topLevelItemCount(), 0) << "rows come with Bind";
    view.Bind();
    ASSERT_EQ(view.topLevelItemCount(), 2);
    QTreeWidgetItem* a = view.topLevelItem(0);
    EXPECT_EQ(a->text(0).toStdString(), "A");
    EXPECT_EQ(a->childCount(), 0);
    view.ExpandToLevel3();
    EXPECT_EQ(rowTexts(a), (std::vector<std::string>{"x", "y", "C"}));
    EXPECT_EQ(rowTexts(view.topLevelItem(1)), (std::vector<std::string>{"w"}));
    EXPECT_FALSE(a->child(2)->isExpanded()) << "one level each";
    EXPECT_EQ(a->child(2)->childCount(), 0);
    a->child(2)->setExpanded(true);
    EXPECT_EQ(rowTexts(a->child(2)), (std::vector<std::string>{"z"}));
    // Bound again: the top level afresh, its folders filled again when opened.
    view.Bind();
    ASSERT_EQ(view.topLevelItemCount(), 2);
    view.topLevelItem(0)->setExpanded(true);
    EXPECT_EQ(view.topLevelItem(0)->childCount(), 3);
    view.SetKovraTree(nullptr);
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_TRUE(held.expired());
    SetCurrentDatabaseId(0);
}

// The property tooltip is the tree's own: the nine lines of a row's
// properties, none for a folder or a blank description, shown after three
// seconds over an indicator's text where the frame allows it.
TEST_F(IndicatorTreeTest, ThePropertyTooltipIsTheTreesOwn) {
    const std::vector<std::string> lines = FTree->HintLines(FGdp);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[Description]:GDP series", "[Idenitifier]:KV0101",
                         "[Frequency]:" + GetFrequencyName(TZrKovraFreqType::ftQuarterly), "[Units]:%",
                         "[Start Time]:", "[End Time]:", "[Update Time]:", "[Source]:Bureau", "[Country]:China"}));
    EXPECT_TRUE(FTree->HintLines(FFolder).empty());
    SetFieldText(FProps[103].Description, "");
    EXPECT_TRUE(FTree->HintLines(FM2).empty());
    TKovraTestFrame frame;
    FTree->SetMainFrame(&frame);
    TKovraTreeHint* hint = FTree->TreeHint();
    ASSERT_TRUE(hint && hint->MayShow);
    frame.HintPlace = false;
    EXPECT_FALSE(hint->MayShow(QPoint(5, 5)));
    frame.HintPlace = true;
    EXPECT_TRUE(hint->MayShow(QPoint(5, 5)));

    FTree->show();
    FTree->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FTree.get()));
    // Where the frame refuses it, none; once the frame allows it, it comes
    // while the cursor still rests there.
    frame.HintPlace = false;
    const QPoint at(FTree->GlyphPlaceRight(FGdp) + 30, rowY(FGdp));
    QCursor::setPos(FTree->viewport()->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, at, FTree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(FTree->viewport(), &move);
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return hint->Shown() != nullptr;
    };
    EXPECT_FALSE(testkit::waitFor(shown, std::chrono::milliseconds(3500)));
    frame.HintPlace = true;
    ASSERT_TRUE(testkit::waitFor(shown, std::chrono::seconds(10)));
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    EXPECT_EQ(hint->Shown()->text().toStdString(), text);
    EXPECT_EQ(hint->ShownItem(), FGdp);
    // The tooltip under the cursor takes the pointer from the rows: it stays
    // while the cursor is on the tree, and goes once it has left.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(FTree->viewport(), &leave);
    EXPECT_TRUE(hint->Shown());
    QCursor::setPos(FTree->mapToGlobal(QPoint(-50, -50)));
    QApplication::sendEvent(FTree->viewport(), &leave);
    EXPECT_FALSE(hint->Shown());
    FTree->SetMainFrame(nullptr);
}

// The user tree opens the user-data dialogs itself, as their host: each
// action over its selection brings its dialog, the deletion naming the
// selected indicator it read from the tree.
TEST_F(IndicatorTreeTest, TheUserTreesActionsOpenTheirDialogsOverTheTree) {
    useUserTree();
    auto& own = static_cast<TCustomIndictionTreeView&>(*FTree);
    TKovraTestFrame frame;
    frame.Custom = true;
    own.SetMainFrame(&frame);
    own.Adapter = []() -> TZrKovraCustomDataAdapter& { throw std::runtime_error("no store in this test"); };
    const struct {
        int Action;
        QTreeWidgetItem* Selected;
        std::string Dialog;
    } cases[] = {
        {TCustomIndictionTreeView::kActImportUPD, FFolder, "import"},
        {TCustomIndictionTreeView::kActImportExcel, FFolder, "import"},
        {TCustomIndictionTreeView::kActNewIndicator, FFolder, "new indicator"},
        {TCustomIndictionTreeView::kActDelete, FCpi, "delete:Are you sure to delete \"CPI series\" ?"},
        {TCustomIndictionTreeView::kActManualEdit, FCpi, "data"},
        // Last: the export shows the set again first (new rows).
        {TCustomIndictionTreeView::kActExportUPD, FCpi, "export"},
    };
    for (const auto& c : cases) {
        own.setCurrentItem(c.Selected);
        own.UpdateActions();
        ASSERT_TRUE(own.Action(c.Action)->isEnabled()) << c.Action;
        EXPECT_EQ(nextModalDialog([&] { own.Action(c.Action)->trigger(); }), c.Dialog) << c.Action;
    }
    EXPECT_EQ(FUserSet.Count(), 5) << "cancelled: nothing changed";
    EXPECT_EQ(frame.HelpOpened, std::vector<std::string>{"Kovra_XLS_Imp_Help.pdf"});
    own.SetMainFrame(nullptr);
    FFolder = FEmpty = FGdp = FCpi = FM2 = nullptr;
}

// The deletion takes a row out with the indicators under it, shown or not,
// and leaves the free-on-delete switch as it was.
TEST_F(IndicatorTreeTest, TheDeletionsRowsTakeTheirIndicatorsAlong) {
    useUserTree();
    auto& own = static_cast<TCustomIndictionTreeView&>(*FTree);
    IKovraCustomTreeHost& host = own;
    // An indicator of the empty folder that has no row yet, one at the top.
    const auto add = [this](std::int64_t AId, std::int64_t AParent) {
        auto* p = new TZrKovraCustomIndicate;
        p->SetId(AId);
        p->SetParentId(AParent);
        FUserSet.AddIndicate(p);
        return p;
    };
    add(120, 11);
    TZrKovraCustomIndicate* loose = add(130, 0);
    ASSERT_EQ(FUserSet.Count(), 7);
    host.DeleteIndicateNode(FUserSet.IndicateById(10));
    EXPECT_FALSE(own.IsFreeKovraTreeNodeOnDeleteNode());
    EXPECT_EQ(FUserSet.Count(), 3);
    for (std::int64_t id : {10, 101, 102, 103})
        EXPECT_FALSE(FUserSet.IndicateById(id)) << id;
    ASSERT_EQ(own.topLevelItemCount(), 1);
    host.DeleteIndicateNode(FUserSet.IndicateById(11));
    EXPECT_EQ(FUserSet.Count(), 1) << "with the indicator the folder's rows did not show";
    EXPECT_EQ(own.topLevelItemCount(), 0);
    host.DeleteIndicateNode(loose);
    EXPECT_EQ(FUserSet.Count(), 0) << "a row never shown: the set alone";
    FFolder = FEmpty = FGdp = FCpi = FM2 = nullptr;
}
