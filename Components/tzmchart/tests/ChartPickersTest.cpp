// The pickers with their real Qt dialogs offscreen: the test answers the
// modal dialog once it is up.
#include "Components/tzmchart/ui/ChartPickers.h"
#include "testkit/TempDir.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tzmchart {
namespace {

// Runs `pick` while answering its modal dialog of type D with `act` as soon
// as it shows. A dialog still up afterwards (a refusal, say) fails the test
// and is closed, so that nothing waits for a user.
template <class D, class Pick>
auto answered(std::function<void(D&)> act, Pick pick) {
    QTimer timer;
    timer.setInterval(10);
    bool acted = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!acted) {
            if (auto* d = qobject_cast<D*>(modal)) {
                acted = true;
                act(*d);
            }
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "a dialog is still open: " << d->metaObject()->className();
            d->reject();
        }
    });
    timer.start();
    return pick();
}

TEST(ChartPickers, ColourChosenOrKeptWhenCancelled) {
    auto pick = [] { return PickColor(0x123456); };
    EXPECT_EQ(answered<QColorDialog>([](QColorDialog& d) { d.reject(); }, pick), 0x123456u);
    EXPECT_EQ(answered<QColorDialog>(
                  [](QColorDialog& d) {
                      d.setCurrentColor(QColor(0x10, 0x20, 0x30));
                      d.accept();
                  },
                  pick),
              gfx::rgb(0x10, 0x20, 0x30));
}

TEST(ChartPickers, FontCopiedIntoTheSameObjectOnOk) {
    TFont f;
    f.Color = 0x0000FF;
    f.Charset = 134;
    const TFont before = f;
    TFont* same = answered<QFontDialog>([](QFontDialog& d) { d.reject(); }, [&] { return &PickFont(f); });
    EXPECT_EQ(same, &f);
    EXPECT_EQ(f, before);
    answered<QFontDialog>(
        [](QFontDialog& d) {
            QFont q = d.currentFont();
            q.setPointSize(14);
            d.setCurrentFont(q);
            d.accept();
        },
        [&] { return &PickFont(f); });
    EXPECT_EQ(f.Size, 14);
    EXPECT_FALSE(f.Name.empty());
    EXPECT_EQ(f.Color, 0x0000FFu);  // colour and character set stay
    EXPECT_EQ(f.Charset, 134);
}

TEST(ChartPickers, PictureFileOnlyWhenChosen) {
    testkit::TempDir dir;
    const std::string bmp = dir.write("logo.bmp", "BM").string();
    EXPECT_EQ(answered<QFileDialog>([](QFileDialog& d) { d.reject(); }, [] { return PickPictureFile(); }), "");
    const std::string chosen = answered<QFileDialog>(
        [bmp](QFileDialog& d) {
            EXPECT_EQ(d.nameFilters(), (QStringList{"Bitmaps (*.bmp)", "JPEG Image File (*.jpg)"}));
            // Typed into the name field, as a user would.
            auto* name = d.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(bmp));
            // Closed as accepted without the dialog's own check of the file,
            // so that the picker's check is the one tested.
            static_cast<QDialog&>(d).done(QDialog::Accepted);
        },
        [] { return PickPictureFile(); });
    EXPECT_EQ(chosen, bmp);
}

}  // namespace
}  // namespace tzmchart
