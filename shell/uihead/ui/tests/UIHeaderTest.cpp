/*
 * Drives the header's widgets with synthetic mouse, drag and window events and checks them by
 * geometry, button state and the colours of grabbed pixels. The fixture writes solid-colour
 * bitmaps, loads them into the shared image holder and then builds a form with a header on it, so
 * a pixel's colour tells which image was painted there. The user toolbar tests set the header's
 * width first, then hand over the items, and only then fit, click, drop or apply a profile.
 * Settings and images are process-wide, so the fixture drops them before and after a test.
 */
#include "shell/uihead/uZrUIHeaderCfg.h"
#include "shell/uihead/ui/uZrDM.h"
#include "shell/uihead/ui/uZrToolbarStyle.h"
#include "shell/uihead/ui/uZrUIHeader.h"
#include "shell/uihead/ui/uZrUserToolBar.h"

#include "testkit/TempDir.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Distinct solid colours: strips 0..4, icons by index.
const QColor kStrip[5] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0),
                          QColor(0, 200, 200)};
// Red carries the index and green tells hot from normal: icon 3 is (35, 100, 60), or (35, 250, 60)
// when hot. Blue is 60, which no strip colour uses, so icons and strips cannot be confused.
QColor IconColour(int i, bool hot) { return QColor(10 * i + 5, hot ? 250 : 100, 60); }

void WriteBmp(const std::filesystem::path& AFile, int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    std::filesystem::create_directories(AFile.parent_path());
    // ASSERT leaves this function alone, so a failed save marks the test as failed while the
    // caller runs on.
    ASSERT_TRUE(image.save(QString::fromStdString(AFile.string()), "BMP"));
}

class UIHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test in the same process may have left settings or images behind; dropping
        // both makes this one load its own.
        TZrUIHeaderCfg::FreeInstance();
        TImageDM::FreeDM();
        // Strips are one pixel wide and as tall as the header. ImageList1 takes the normal icons
        // and ImageList4 the hot ones.
        for (int i = 0; i < 5; ++i)
            WriteBmp(dir / ("res/UIHead_BMP/ImageList3_" + std::to_string(i) + ".bmp"), 1, 38, kStrip[i]);
        for (int i = 0; i < 20; ++i) {
            WriteBmp(dir / ("res/UIHead_BMP/ImageList1_" + std::to_string(i) + ".bmp"), 20, 20, IconColour(i, false));
            WriteBmp(dir / ("res/UIHead_BMP/ImageList4_" + std::to_string(i) + ".bmp"), 20, 20, IconColour(i, true));
        }
        // LoadBmp gets the folder above UIHead_BMP, and the bitmaps must be on disk by now.
        TImageDM::CreateDM().LoadBmp(dir / "res");
        form = std::make_unique<QWidget>();
        // The profile test expects exactly these bounds in the saved form state.
        form->setGeometry(10, 20, 1200, 800);
        header = new TZrUIHeader(form.get(), 0);
    }
    void TearDown() override {
        // The form goes first, so its widgets are not left on screen once the shared images are
        // dropped.
        form.reset();
        TImageDM::FreeDM();
        TZrUIHeaderCfg::FreeInstance();
    }

    // Shows the form (a hidden widget gets its resize only when shown).
    void SetHeaderWidth(int w, bool AShow = true) {
        if (AShow)
            form->show();
        // processEvents lets pending resize and paint events run before the caller measures
        // anything.
        header->setGeometry(0, 0, w, TZrUIHeader::kHeight);
        QApplication::processEvents();
    }
    // grab renders the widget into an image, so what covers it on screen does not matter.
    // Coordinates are the widget's own.
    QColor Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }
    QColor HeaderPixel(int x, int y) { return header->grab().toImage().pixelColor(x, y); }

    std::vector<std::unique_ptr<TMbToolItem>> MakeItems(int n) {
        std::vector<std::unique_ptr<TMbToolItem>> items;
        for (int i = 0; i < n; ++i) {
            auto item = std::make_unique<TMbToolItem>();
            // Item 0 is 101 and item 9 is 110; the expected id lists below rely on it.
            item->FID = 101 + i;
            item->FNameCN = "按钮" + std::to_string(i);
            items.push_back(std::move(item));
        }
        return items;
    }
    // Plain pointers in the same order; the vector from MakeItems keeps ownership and has to
    // outlive their use.
    std::vector<PMbToolItem> Raw(const std::vector<std::unique_ptr<TMbToolItem>>& AItems) {
        std::vector<PMbToolItem> raw;
        for (const auto& i : AItems)
            raw.push_back(i.get());
        return raw;
    }
    // Ids of all user buttons in their current order, those that are in the more list included.
    std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> ids;
        for (const TMbToolItem* i : header->UserToolBar()->UserButtons())
            ids.push_back(i->FID);
        return ids;
    }

    testkit::TempDir dir{"uihead"};
    std::unique_ptr<QWidget> form;
    // Not deleted by the fixture: it is created with the form as its parent.
    TZrUIHeader* header = nullptr;
};

}  // namespace

TEST_F(UIHeaderTest, SystemAndApplicationToolbarsAtTheRightEdge) {
    header->SetProductId("s7");
    SetHeaderWidth(1000);
    EXPECT_EQ(header->AppToolBar()->width(), 107);
    // The panel is the application toolbar's 107 plus the system toolbar's 83.
    EXPECT_EQ(header->ToolBarPanel()->width(), 190);
    // QRect::right is left + width - 1, so a panel flush with a 1000 pixel header ends at 999.
    EXPECT_EQ(header->ToolBarPanel()->geometry().right(), 999);
    // Minimize, maximize, close from left to right in the last 83 pixels.
    const int sysLeft = 1000 - 83;
    // Buttons are 24 wide, so + 12 hits a button's middle, and 19 is the middle of the 38 pixel
    // height: minimize is read at 917 + 12 = 929.
    EXPECT_EQ(HeaderPixel(sysLeft + 12, 19), IconColour(hiMinimize, false));
    EXPECT_EQ(HeaderPixel(sysLeft + 24 + 12, 19), IconColour(hiMaximize, false));
    EXPECT_EQ(HeaderPixel(sysLeft + 48 + 12, 19), IconColour(hiClose, false));
    // The application toolbar: divider, create-monitor (12 + monitor 0), home.
    const int appLeft = 1000 - 190;
    // After the 2 pixel divider, create-monitor starts at 812 and home 24 further on, at 836.
    EXPECT_EQ(HeaderPixel(appLeft + 2 + 12, 19), IconColour(hiMonitorBase, false));
    EXPECT_EQ(HeaderPixel(appLeft + 26 + 12, 19), IconColour(hiHome, false));
    // Row 2 lies above the 20 pixel icon, so the background strip shows here.
    EXPECT_EQ(HeaderPixel(appLeft + 26 + 12, 2), kStrip[0]);

    header->SetProductId("S2");
    // Without create-monitor both widths shrink by one button: 107 - 24 = 83 and 190 - 24 = 166.
    EXPECT_EQ(header->AppToolBar()->width(), 83);
    EXPECT_EQ(header->ToolBarPanel()->width(), 166);
    EXPECT_EQ(header->AppToolBar()->Buttons()[TZrAppToolBar::btnMultiMonitor].Visible, false);
}

TEST_F(UIHeaderTest, RoleS3HasNoApplicationToolbarAndItsOwnStrip) {
    header->SetProductId("S3");
    header->HideAppToolBar();
    SetHeaderWidth(1000);
    // The system toolbar's 83 pixels are all that is left.
    EXPECT_EQ(header->ToolBarPanel()->width(), 83);
    // The panel starts at 917, so x 600 reads the header's own background.
    EXPECT_EQ(HeaderPixel(600, 2), kStrip[4]);
    header->SysToolBar()->UpdateMaximizeButton();
    // The buttons keep the places they have in the test above, but show this role's own icons.
    EXPECT_EQ(HeaderPixel(1000 - 83 + 12, 19), IconColour(hiMinimizeS3, false));
    EXPECT_EQ(HeaderPixel(1000 - 83 + 60, 19), IconColour(hiCloseS3, false));
}

TEST_F(UIHeaderTest, HotMenuButtonShowsStripOne) {
    QAction system(QString::fromUtf8("系统(&S)"));
    QAction quotes(QString::fromUtf8("行情"));
    int runs = 0;
    QObject::connect(&quotes, &QAction::triggered, [&] { ++runs; });
    header->MainMenu()->SetItems({&system, &quotes});
    // The ampersand that marks the mnemonic is dropped from the caption and its letter stays.
    EXPECT_EQ(header->MainMenu()->Buttons()[0].Caption, "系统(S)");
    header->SwitchLanguage("CHS");
    SetHeaderWidth(1000);
    form->show();
    const QRect second = header->MainMenu()->ButtonRect(1);
    ASSERT_FALSE(second.isEmpty());
    // One pixel in from the button's corner is clear of the caption text, so the strip alone
    // decides the colour.
    EXPECT_EQ(Pixel(header->MainMenu(), second.left() + 1, 1), kStrip[0]);
    QTest::mouseMove(header->MainMenu(), second.center());
    ASSERT_EQ(header->MainMenu()->HotIndex(), 1);
    // The strip changes under the cursor alone; the first button, read next, keeps strip 0.
    EXPECT_EQ(Pixel(header->MainMenu(), second.left() + 1, 1), kStrip[1]);
    EXPECT_EQ(Pixel(header->MainMenu(), 1, 1), kStrip[0]);
    QTest::mouseClick(header->MainMenu(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(runs, 1);
}

TEST_F(UIHeaderTest, CaptionTextInGreyAfterTheIconCell) {
    header->Caption()->GetCaptionEvent = [](std::string& ACaption) { ACaption = "TTTT"; };
    SetHeaderWidth(1000);
    QImage image = header->Caption()->grab().toImage();
    const QColor grey(205, 205, 205);
    int first = -1;
    // Columns are scanned from the left for a pixel of exactly the text colour. The break leaves
    // the inner loop, and the first < 0 test then ends the outer one.
    for (int x = 0; x < image.width() && first < 0; ++x)
        for (int y = 10; y < 30; ++y)
            if (image.pixelColor(x, y) == grey) {
                first = x;
                break;
            }
    // With no grey found, first is still -1 and the scan below would start outside the image.
    ASSERT_GE(first, 0);
    // x0 = (width - (text width + 20)) div 2; the text starts at x0 + 20.
    int lastText = first;
    // No break here: the last hit wins, which gives the right edge of the text.
    for (int x = first; x < image.width(); ++x)
        for (int y = 10; y < 30; ++y)
            if (image.pixelColor(x, y) == grey)
                lastText = x;
    const int textWidth = lastText - first + 1;
    const int x0 = (image.width() - (textWidth + 20)) / 2;
    // For an 800 pixel caption and a 40 pixel text x0 is (800 - 60) / 2 = 370, so the text is due
    // at 390. The tolerance allows for painted ink being narrower than the font's measured width.
    EXPECT_NEAR(first, x0 + 20, 3);
    for (int y = 0; y < 10; ++y)
        EXPECT_NE(image.pixelColor(first, y), grey) << y;
}

TEST_F(UIHeaderTest, NarrowHeaderCollapsesTheUserToolbar) {
    auto items = MakeItems(10);
    SetHeaderWidth(1400);
    header->UserToolBar()->SetUserButtons(Raw(items));
    // Ten buttons need 390 pixels plus 5 for the grabber and margin, and 1400 leaves room for
    // that.
    EXPECT_FALSE(header->UserToolBar()->Collapsed());
    EXPECT_EQ(header->UserToolBar()->VisibleCount(), 10);

    header->SetIsNeedRelayout(true);
    SetHeaderWidth(700);
    EXPECT_TRUE(header->UserToolBar()->Collapsed());
    EXPECT_LT(header->UserToolBar()->VisibleCount(), 10);
    // The toolbar gives way before the caption does: buttons go out of sight while the caption
    // keeps its minimum width.
    EXPECT_GE(header->Caption()->width(), TZrCaption::MinWidth());
    EXPECT_FALSE(header->UserToolBar()->MoreToolBar()->isHidden());
}

TEST_F(UIHeaderTest, CaptionDoubleClickTogglesMaximize) {
    SetHeaderWidth(1000);
    std::vector<int> maximized;
    header->OnMaximized = [&] { maximized.push_back(1); };
    // Starting from maximized makes the first double click restore and the second maximize, so
    // both directions run.
    form->setWindowState(Qt::WindowMaximized);
    QTest::mouseDClick(header->Caption(), Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    QTest::mouseDClick(header->Caption(), Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    // OnMaximized fires on the way into the maximized state and not on the restore, hence one
    // entry after two toggles.
    EXPECT_EQ(maximized.size(), 1u);
    EXPECT_EQ(header->SysToolBar()->Buttons()[TZrSysToolBar::btnMaximize].ImageIndex, hiRestore);
}

TEST(ImageDM, PartialFolderShiftsAndEmptiesLists) {
    testkit::TempDir dir{"uihead"};
    WriteBmp(dir / "UIHead_BMP/ImageList1_3.bmp", 20, 20, QColor(1, 2, 3));
    TImageDM dm;
    EXPECT_EQ(dm.ImageList1.count(), 20);  // built in
    dm.LoadBmp(dir.path());
    // The file has number 3 but lands at index 0, since the missing numbers before it leave no
    // gap.
    EXPECT_EQ(dm.ImageList1.count(), 1);
    EXPECT_EQ(dm.ImageList1.image(0)->pixel(0, 0), gfx::rgb(1, 2, 3));
    // The folder exists, so lists without a file in it end up empty and lose their built-in
    // images.
    EXPECT_EQ(dm.ImageList3.count(), 0);
    EXPECT_EQ(dm.ImageList4.count(), 0);
    // No folder: the lists stay as they are.
    TImageDM builtIn;
    builtIn.LoadBmp(dir / "missing");
    EXPECT_EQ(builtIn.ImageList3.count(), 5);
}

TEST(ImgResManager, LoadsEachPathOnceWhateverTheCase) {
    testkit::TempDir dir{"uihead"};
    WriteBmp(dir / "icons/Quote.bmp", 32, 32, QColor(255, 0, 255));
    dir.write("icons/readme.txt", "x");
    TZrImgResManager images(true, 32);
    const std::string path = (dir / "icons/Quote.bmp").string();
    std::string other = path;
    // The last 9 characters are the file name, Quote.bmp. On a case-sensitive file system the new
    // path names no file, so index 0 below depends on the entry already loaded.
    other.replace(other.size() - 9, 9, "QUOTE.BMP");
    EXPECT_EQ(images.GetImageIndex(path), 0);
    EXPECT_EQ(images.GetImageIndex(other), 0);
    EXPECT_EQ(images.LoadCount(), 1);
    // Fuchsia is the mask colour.
    EXPECT_EQ(images.ImageList().transparentColor(), gfx::rgb(255, 0, 255));
    // An icon: its see-through pixels take the mask colour.
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(5, 5, QColor(9, 8, 7));
    ASSERT_TRUE(icon.save(QString::fromStdString((dir / "icons/a.ico").string()), "ICO"));
    // Both spellings above share index 0, so the next picture gets 1.
    EXPECT_EQ(images.GetImageIndex((dir / "icons/a.ico").string()), 1);
    EXPECT_EQ(images.ImageList().image(1)->pixel(5, 5), gfx::rgb(9, 8, 7));
    EXPECT_EQ(images.ImageList().image(1)->pixel(0, 0), gfx::rgb(255, 0, 255));
    // Begins with the letters of a BMP signature but has no valid image behind them. Like a
    // missing file or a text file, it gives -1.
    dir.write("icons/broken.bmp", "BM not really");
    EXPECT_EQ(images.GetImageIndex((dir / "icons/broken.bmp").string()), -1);
    EXPECT_EQ(images.GetImageIndex((dir / "icons/missing.bmp").string()), -1);
    EXPECT_EQ(images.GetImageIndex((dir / "icons/readme.txt").string()), -1);
}

TEST_F(UIHeaderTest, MoreListHoldsTheButtonsThatDoNotFitAndRunsThem) {
    auto items = MakeItems(10);
    std::vector<std::uint32_t> runs;
    TZrUserToolBar* ut = header->UserToolBar();
    ut->OnToolButtonAction = [&](std::uint32_t id) { runs.push_back(id); };
    SetHeaderWidth(1400);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(270);
    // The fitting rule stops at six for this width, see FitButtons, which leaves 107 to 110 for
    // the list.
    EXPECT_EQ(ut->VisibleCount(), 6);
    EXPECT_FALSE(ut->MoreToolBar()->isHidden());
    ut->MoreToolBar()->OpenMoreList();
    TZrMoreList* list = ut->MoreToolBar()->MoreList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->EntryCount(), 4);
    EXPECT_EQ(list->Entry(0)->FID, 107);
    // Rows are 38 high, so y 57 is the middle of the second entry, 108.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 38 + 19));
    EXPECT_EQ(runs, (std::vector<std::uint32_t>{108}));
    // A click on a toolbar button runs its command too.
    QTest::mouseClick(ut, Qt::LeftButton, {}, QPoint(39 + 19, 19));
    // x 58 is the middle of the second 39 pixel button, 102.
    EXPECT_EQ(runs, (std::vector<std::uint32_t>{108, 102}));
}

TEST_F(UIHeaderTest, DropsReorderOnlyForOwnDragsInsideTheLists) {
    auto items = MakeItems(10);
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(1400);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(270);
    ASSERT_EQ(ut->VisibleCount(), 6);
    const auto before = Ids();

    // Foreign or out-of-range drops change nothing.
    EXPECT_FALSE(ut->DropText("Zelm.MenuItem:0", 50, false));
    // Ten buttons with six visible leave list positions 0 to 3 and toolbar positions 0 to 5, so 4
    // here and 6 below are the first values past the end.
    EXPECT_FALSE(ut->DropText("Zelm.MenuItem:4", 50, true));
    EXPECT_FALSE(ut->DropText("Zelm.ToolButton:6", 50, true));
    EXPECT_FALSE(ut->DropText("Zelm.MenuItem:-1", 50, true));
    EXPECT_EQ(Ids(), before);

    // The first list entry between buttons 1 and 2 (x 50 lies on button 2).
    ASSERT_TRUE(ut->DropText("Zelm.MenuItem:0", 50, true));
    // List position 0 is user index 6, id 107. It moves to index 1 and pushes 102 to 106 one place
    // to the right.
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{101, 107, 102, 103, 104, 105, 106, 108, 109, 110}));
    EXPECT_EQ(ut->VisibleCount(), 6);
    ut->MoreToolBar()->OpenMoreList();
    EXPECT_EQ(ut->MoreToolBar()->MoreList()->Entry(0)->FID, 106);  // the displaced button, on top
    EXPECT_EQ(ut->MoreToolBar()->MoreList()->EntryCount(), 4);

    // A toolbar button dropped past the buttons goes last of the visible.
    ASSERT_TRUE(ut->DropText("Zelm.ToolButton:0", 1000, true));
    // The target is index 6, just behind the last visible button. Taking the item out of index 0
    // closes the gap, so it ends at 5.
    EXPECT_EQ(Ids()[5], 101);
}

TEST_F(UIHeaderTest, InsertMarkIsDrawnInWhite) {
    auto items = MakeItems(4);
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(1400);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(400);
    form->show();
    QMimeData mime;
    mime.setText("Zelm.ToolButton:0");
    QDragEnterEvent enter(QPoint(50, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(ut, &enter);
    QDragMoveEvent move(QPoint(50, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(ut, &move);
    // x 50 falls in the second button, which spans 39 to 77, and the mark takes that button's left
    // edge.
    ASSERT_EQ(ut->InsertMarkX(), 39);
    QImage image = ut->grab().toImage();
    const QColor white(255, 255, 255);
    // With x 39 and y 0 the bars span columns 35 to 45 in rows 3, 4, 34 and 35, and the stem fills
    // columns 39 and 40 between them.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{
             {35, 3}, {45, 3}, {35, 4}, {39, 20}, {40, 20}, {39, 35}, {40, 35}, {35, 34}, {45, 35}})
        EXPECT_EQ(image.pixelColor(x, y), white) << x << "," << y;
    // Direct neighbours of the mark: right of the stem, above the top bar, and right of that bar.
    EXPECT_NE(image.pixelColor(41, 20), white);
    EXPECT_NE(image.pixelColor(39, 2), white);
    EXPECT_NE(image.pixelColor(46, 3), white);
    QDragLeaveEvent leave;
    QApplication::sendEvent(ut, &leave);
    EXPECT_EQ(ut->InsertMarkX(), -1);
}

TEST_F(UIHeaderTest, ProfileSavesTheSixtySixBytesAndReadsBack) {
    TMbToolItem home{900, ttToolItem, "首页", "Home", "", false};
    TMbToolItem quote{101, ttToolItem, "行情", "Quote", "", false};
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(1400, false);
    ut->SetUserButtons({&home, &quote});
    ut->Rebuild(320);
    form->setWindowState(Qt::WindowMaximized);  // hidden: the bounds stay
    // The user folder does not exist yet, so saving has to create it.
    const auto file = dir / "user/toolbar.dat";
    ut->SetProfileFileName(file);
    ut->SaveProfile();
    const std::string bytes = dir.read("user/toolbar.dat");
    // 58 fixed bytes plus 4 for each of the two button ids.
    ASSERT_EQ(bytes.size(), 66u);
    auto p = uihead::DecodeProfile(bytes);
    ASSERT_TRUE(p);
    // Comparing the encoded bytes also covers the header's fields, which have no check of their
    // own here.
    EXPECT_EQ(uihead::EncodeProfile(*p), bytes);
    EXPECT_EQ(p->FormState.WindowState, swsMaximized);
    EXPECT_EQ(p->FormState.MainFormLeft, 10);
    EXPECT_EQ(p->FormState.MainFormTop, 20);
    EXPECT_EQ(p->FormState.MainFormWidth, 1200);
    EXPECT_EQ(p->FormState.MainFormHeight, 800);
    EXPECT_EQ(p->FormState.UserToolPanelWidth, 320);
    EXPECT_EQ(p->ButtonIds, (std::vector<std::int32_t>{900, 101}));

    // Read back into a toolbar whose buttons changed: 555 is new, 101 first.
    TMbToolItem fresh{555, ttToolItem, "新", "New", "", false};
    // The ids now read 555, 101, 900. The stored 900 and 101 are placed first, in that order, and
    // 555, which the file does not know, follows.
    ut->SetUserButtons({&fresh, &quote, &home});
    // Back to normal, so that the maximized state seen afterwards must come from the profile.
    form->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(ut->ApplyProfile());
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{900, 101, 555}));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(header->UserToolBarPanel()->width(), 320);

    // A damaged file applies nothing; no file maximizes the form.
    dir.write("user/toolbar.dat", bytes.substr(0, 40));
    form->setWindowState(Qt::WindowNoState);
    // 40 bytes are fewer than the fixed 58, so decoding gives nothing and the window state stays
    // normal.
    EXPECT_FALSE(ut->ApplyProfile());
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    ut->SetProfileFileName(dir / "none/toolbar.dat");
    // The result is false here too, but the form is maximized: a missing file is told apart from a
    // damaged one.
    EXPECT_FALSE(ut->ApplyProfile());
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ut->SetProfileFileName({});
}

TEST_F(UIHeaderTest, HintsFollowTheLanguage) {
    header->SetProductId("S7");
    auto hint = [&](TZrToolBar* ABar, int i) { return ABar->Buttons()[std::size_t(i)].Hint; };
    // No language has been set yet; the hints start out in Chinese.
    EXPECT_EQ(hint(header->AppToolBar(), TZrAppToolBar::btnHome), "首页(`)");
    EXPECT_EQ(hint(header->SysToolBar(), TZrSysToolBar::btnMaximize), "最大化");
    header->SwitchLanguage("ENG");
    EXPECT_EQ(hint(header->AppToolBar(), TZrAppToolBar::btnHome), "Home Page(`)");
    EXPECT_EQ(hint(header->AppToolBar(), TZrAppToolBar::btnMultiMonitor), "Create Monitor");
    EXPECT_EQ(hint(header->SysToolBar(), TZrSysToolBar::btnClose), "Close");
    form->setWindowState(Qt::WindowMaximized);
    // The hint names what a click would do, so a maximized form gets "Normalize" in place of the
    // text for maximizing.
    header->SysToolBar()->UpdateMaximizeButton();
    EXPECT_EQ(hint(header->SysToolBar(), TZrSysToolBar::btnMaximize), "Normalize");
}

TEST_F(UIHeaderTest, GrabberWidensAndNarrowsWithinTheCaptionsLimits) {
    auto items = MakeItems(10);
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(900);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(200);
    // The widths and counts to come are compared with these measured values, not with fixed
    // numbers.
    const int before = header->UserToolBarPanel()->width();
    const int visibleBefore = ut->VisibleCount();
    TZrGrabber* grabber = ut->Grabber();
    const QPoint start(1, 19);
    QTest::mousePress(grabber, Qt::LeftButton, {}, start);
    // Dragging 80 pixels left widens the panel and shows more buttons.
    // The cursor stays where it is while the grabber moves under it.
    const QPointF to = grabber->mapToGlobal(QPointF(start - QPoint(80, 0)));
    // A move event has no button as its cause, hence NoButton, while LeftButton says which one is
    // held down.
    QMouseEvent move(QEvent::MouseMove, grabber->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grabber, &move);
    // The local position is mapped afresh because the move may have shifted the grabber, while the
    // global point is unchanged.
    QMouseEvent release(QEvent::MouseButtonRelease, grabber->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(grabber, &release);
    EXPECT_EQ(header->UserToolBarPanel()->width(), before + 80);
    EXPECT_GT(ut->VisibleCount(), visibleBefore);
    // The dragged width also has to reach the form state that goes into the profile.
    EXPECT_EQ(header->MaximizedProfile().FormState.UserToolPanelWidth, before + 80);
    // Never wider than leaves the caption its 200 pixels.
    grabber->ResizeStep(grabber->mapToGlobal(QPoint(0, 0)).x() - 2000, 0);
    // A point 2000 pixels to the left asks for far more room than there is, so the width stops at
    // MaxWidth.
    EXPECT_EQ(header->UserToolBarPanel()->width(), ut->MaxWidth());
    EXPECT_GE(header->Caption()->width(), TZrCaption::MinWidth());
}

TEST_F(UIHeaderTest, ListEntriesReorderInsideTheList) {
    auto items = MakeItems(10);
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(1400);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(270);
    ut->MoreToolBar()->OpenMoreList();
    TZrMoreList* list = ut->MoreToolBar()->MoreList();
    // The second argument is the entry's final place: 107 ends at list index 2, behind 108 and
    // 109. MoveItem differs here, as it would put the item just before the one that was at the
    // target.
    list->MoveEntry(0, 2);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{101, 102, 103, 104, 105, 106, 108, 109, 107, 110}));
    list->MoveEntry(3, 9);  // out of range: nothing
    list->MoveEntry(-1, 0);
    // Had the first call moved entry 3, 110 would no longer be last.
    EXPECT_EQ(Ids()[9], 110);
}

TEST_F(UIHeaderTest, ProfileOfADetachedMonitorOpensAtTheOrigin) {
    TMbToolItem home{900, ttToolItem, "首页", "Home", "", false};
    TZrUserToolBar* ut = header->UserToolBar();
    SetHeaderWidth(1400, false);
    ut->SetUserButtons({&home});
    TZrUserToolbarProfile p;
    // In order: state, left, top, width, height and panel width. The position 30000, 20000 is
    // meant to lie off any attached screen.
    p.FormState = {swsNormal, 30000, 20000, 1000, 700, 200};
    p.ButtonIds = {900};
    ASSERT_TRUE(uihead::WriteProfileFile(dir / "far.dat", p));
    ut->SetProfileFileName(dir / "far.dat");
    ASSERT_TRUE(ut->ApplyProfile());
    // The origin replaces the stored position, while the stored size is kept.
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form->size(), QSize(1000, 700));
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    ut->SetProfileFileName({});
}

TEST(ToolbarStyle, GradientFromTopToBottom) {
    QToolBar bar;
    bar.addAction("A");
    SetToolbarStyle(&bar);
    SetToolbarStyle(nullptr);  // nothing to style: no harm
    bar.resize(200, 30);
    bar.show();
    QImage image = bar.grab().toImage();
    // x 150 keeps clear of the action's text at the left, and rows 1 and 28 lie just inside the 30
    // pixel height.
    const QColor top = image.pixelColor(150, 1), bottom = image.pixelColor(150, 28);
    EXPECT_GT(top.lightness(), bottom.lightness());
    EXPECT_GT(bottom.blue(), bottom.red());
}

TEST_F(UIHeaderTest, MoreListEntriesPaintStripsAndIcons) {
    auto items = MakeItems(8);
    WriteBmp(dir / "res/icons/q.bmp", 32, 32, QColor(10, 20, 30));
    WriteBmp(dir / "res/icons/q_hot.bmp", 32, 32, QColor(40, 50, 60));
    // The normal and the hot file share one text, parted by a semicolon, and are relative to
    // ResourcePath.
    for (auto& item : items)
        item->FIcon = "icons/q.bmp; icons/q_hot.bmp";
    TZrImgResManager images(true), hot(true);
    TZrUserToolBar* ut = header->UserToolBar();
    ut->ResourcePath = dir / "res";
    ut->SetImages(&images, &hot);
    SetHeaderWidth(1400);
    ut->SetUserButtons(Raw(items));
    ut->SetFittableWidth(270);
    ut->MoreToolBar()->OpenMoreList();
    TZrMoreList* list = ut->MoreToolBar()->MoreList();
    // Eight items with six visible leave two.
    ASSERT_EQ(list->EntryCount(), 2);
    QImage image = list->grab().toImage();
    EXPECT_EQ(image.pixelColor(list->width() - 2, 1), kStrip[3]);
    // The 32 pixel icon starts at column 3, two rows below the top of its entry, so this pixel and
    // (34, 71) are its opposite corners, and column 2 is still background.
    EXPECT_EQ(image.pixelColor(3, 38 + 2), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(34, 38 + 33), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(2, 38 + 2), kStrip[3]);
    QTest::mouseMove(list, QPoint(60, 38 + 19));
    // A second grab is needed to see the hover: the entry under the cursor now has strip 2 and the
    // hot icon, while the first keeps strip 3.
    image = list->grab().toImage();
    EXPECT_EQ(image.pixelColor(list->width() - 2, 38 + 1), kStrip[2]);
    EXPECT_EQ(image.pixelColor(3, 38 + 2), QColor(40, 50, 60));
    EXPECT_EQ(image.pixelColor(list->width() - 2, 1), kStrip[3]);
    // Each file loaded once, however often it is painted.
    EXPECT_EQ(images.LoadCount(), 1);
    // The items share the same two files and the list was painted more than once, yet both counts
    // stay at 1.
    EXPECT_EQ(hot.LoadCount(), 1);
    // images and hot are locals and die with this function, while the toolbar lives until
    // TearDown, so the pointers must be taken back first.
    ut->SetImages(nullptr, nullptr);
}
