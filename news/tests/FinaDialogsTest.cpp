// The column chooser, offscreen.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "news/uZrFinaView.h"
#include "news/ui/uZrFinaUiHooks.h"
#include "news/ui/ufrmCustomFields.h"

namespace news::ui {
namespace {

struct CustomFieldsTest : ::testing::Test {
    TZrFinaView view;
    std::vector<PZrFinaInfoField> user;
    CustomFieldsTest() {
        for (const char* name : {"A", "B", "", "C", "D"}) {
            auto f = std::make_unique<TZrFinaInfoField>();
            f->FID = static_cast<std::int32_t>(view.FieldCount());
            f->FDisplayName = name;
            view.AddField(std::move(f));
        }
        user = {view.Field(3), view.Field(4)};  // C, D shown
    }
    void TearDown() override { ResetFinaUiHooks(); }
    static std::vector<std::string> Texts(QListWidget* AList) {
        std::vector<std::string> out;
        for (int i = 0; i < AList->count(); ++i)
            out.push_back(AList->item(i)->text().toStdString());
        return out;
    }
};

TEST_F(CustomFieldsTest, ListsMoveFromTheLastSelectedOn) {
    TfrmCustomFields d(nullptr, view, user);
    // The empty display name appears in neither list.
    EXPECT_EQ(Texts(d.RzListBoxAllFields), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "D"}));
    d.RzListBoxAllFields->item(0)->setSelected(true);
    d.RzListBoxAllFields->item(1)->setSelected(true);
    d.RzButtonAddField->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "D", "B", "A"}));
    EXPECT_TRUE(Texts(d.RzListBoxAllFields).empty());

    // Up leaves the first in place; the selection moves with its entry.
    d.RzListBoxSelFields->item(0)->setSelected(true);
    d.RzListBoxSelFields->item(2)->setSelected(true);
    d.RzBitBtn4->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "B", "D", "A"}));
    d.RzListBoxSelFields->clearSelection();
    d.RzListBoxSelFields->item(3)->setSelected(true);
    d.RzBitBtn5->click();
    EXPECT_EQ(Texts(d.RzListBoxSelFields), (std::vector<std::string>{"C", "B", "D", "A"}));
    EXPECT_EQ(d.ShownFields(),
              (std::vector<PZrFinaInfoField>{view.Field(3), view.Field(1), view.Field(4), view.Field(0)}));
    // "<<" from the last to the first.
    d.RzButtonDelAll->click();
    EXPECT_EQ(Texts(d.RzListBoxAllFields), (std::vector<std::string>{"A", "D", "B", "C"}));
}

TEST_F(CustomFieldsTest, AnEmptyChoiceAsksFirst) {
    TfrmCustomFields d(nullptr, view, user);
    d.RzButtonDelAll->click();
    int asked = 0;
    bool answer = false;
    FinaUiHooks().Question = [&](QWidget*, const std::string& t, const std::string&) {
        ++asked;
        EXPECT_EQ(t, "如果选中的字段为空表示：您将放弃此次操作？");
        return answer;
    };
    d.show();
    d.BitBtn1->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(d.isVisible());  // cancelled: the dialog stays
    answer = true;
    d.BitBtn1->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.ShownFields().empty());
}

}  // namespace
}  // namespace news::ui
