/*
 * Drives the browser form over fake embedded pages that record the addresses they are told to
 * load. A form enters itself in the manager it is given and leaves it when destroyed, so the
 * manager's count shows whether a form was freed. No event loop runs here, so key presses and
 * deferred deletes are delivered by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "core/contracts/tests/ContractFakes.h"
#include "news/ii/uZrIIAttachment.h"
#include "news/ii/ui/ufrmIIBrowser.h"

namespace news::ii {
namespace {

// Hands out recording embedded pages.
class Pagr : public zrfakes::Pagr {
public:
    // Keeps a reference to each page, so a test can read what it recorded.
    ZrPtr<IZrPagrPage> GetPagrPageEmbedded(IZrSession*, IZrMasterPage*, ZrHandle) override {
        pages.push_back(zrMake<zrfakes::PagrPage>());
        return pages.back();
    }
};

struct BrowserTest : ::testing::Test {
    BrowserTest() {
        context->pagr = pagr;
        item.FID = "I";
        item.FTitle = "标题";
        item.FUrl = " http://snap/x?id=1 ";
        item.FAttechmentURL = "a.doc?attechid=1,b.doc?attechid=2,c.doc";
        // Needs the id and the attachment list, so it comes after both are set.
        BuildAttachmentURLs(item, "snap");
    }
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();
    ZrPtr<Pagr> pagr = zrMake<Pagr>();
    // Declared after the context and so destroyed before it: a form the manager still has to free
    // finds its context alive.
    TfrmIIBrowserMgr manager;
    TZrIINewsInfo item;
};

TEST_F(BrowserTest, OpensTheItemOrOneAttachment) {
    auto* form = new TfrmIIBrowser(context.get(), &manager);
    form->Navigate(item, false, 0);
    EXPECT_EQ(form->windowTitle().toStdString(), "标题");
    ASSERT_EQ(pagr->pages.size(), 1u);
    // The blanks around the item's address are trimmed.
    EXPECT_EQ(pagr->pages[0]->navigated, (std::vector<std::string>{"http://snap/x?id=1"}));
    // The address line follows the first navigation's end only.
    form->Browser()->NavigateComplete("http://snap/moved");
    EXPECT_EQ(form->Browser()->Address(), "http://snap/moved");
    form->Browser()->NavigateComplete("http://snap/again");
    EXPECT_EQ(form->Browser()->Address(), "http://snap/moved");

    // Attachments are numbered from 1, so 2 is b.doc.
    form->Navigate(item, true, 2);
    EXPECT_EQ(pagr->pages[0]->navigated.back(), "http://snap//ns/getatt.php?id=I&zip=0&att_id=2");
    form->Navigate(item, true, 4);  // there are three: nothing loads
    form->Navigate(item, true, 0);
    // The item and one attachment, both in the same embedded page; numbers 4 and 0 added nothing.
    EXPECT_EQ(pagr->pages[0]->navigated.size(), 2u);
    EXPECT_EQ(manager.Count(), 1u);
    delete form;
    EXPECT_EQ(manager.Count(), 0u);
}

TEST_F(BrowserTest, FavouritesOnlyForAnItemAndEscCloses) {
    auto* form = new TfrmIIBrowser(context.get(), &manager);
    int added = 0;
    form->Browser()->OnAddFavorite = [&](const TZrIINewsInfo&) { ++added; };
    // A bare address has no item behind it, so the button has nothing to add.
    form->Browser()->NavigateURL("http://bare");
    form->Browser()->btn1Click();
    EXPECT_EQ(added, 0);
    form->Navigate(item, false, 0);
    form->Browser()->btn1Click();
    EXPECT_EQ(added, 1);
    form->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &esc);
    // The closed form is freed by a deferred delete, which runs here; `form` dangles from then on.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(manager.Count(), 0u);  // closed and freed
}

TEST_F(BrowserTest, ManagerFreesWhatIsStillOpen) {
    auto manager2 = std::make_unique<TfrmIIBrowserMgr>();
    new TfrmIIBrowser(context.get(), manager2.get());
    new TfrmIIBrowser(context.get(), manager2.get());
    EXPECT_EQ(manager2->Count(), 2u);
    manager2.reset();  // under AddressSanitizer a leak or double free shows here
}

}  // namespace
}  // namespace news::ii
