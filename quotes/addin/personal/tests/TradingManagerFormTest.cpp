/*
 * The provider manager and its add dialog are driven here by calling their click handlers
 * directly. Recording hooks take the place of message boxes and the file chooser, and the form's
 * StartProgram and EditProvider callbacks are replaced where a test needs it. Checks look at the
 * widgets, the provider list behind them and the saved file, since a change of a check mark has to
 * reach all three. The last test leaves the editor callback alone so that the real modal dialog
 * opens.
 */
#include <gtest/gtest.h>
#include <QPointer>

#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

#include "quotes/addin/personal/OnlineTradingProviders.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"
#include "quotes/addin/personal/tests/UiFakes.h"
#include "quotes/addin/personal/ufrmOnlineTradingManager.h"
#include "testkit/WhenModal.h"

namespace fs = std::filesystem;
using namespace quotes::addin::personal;

namespace {

class TradingManagerForm : public PersonalFixture {
protected:
    void SetUp() override {
        // The base class must run first: it creates the installation folders and points the tools
        // at them, which the files below and the form depend on.
        PersonalFixture::SetUp();
        ctx = personaltest::makeContext();
        program = dir.write("progs/gt/gt.sh", "#!/bin/sh\n");
        fs::permissions(program, fs::perms::owner_all);
        // A is the default but its program does not exist, while B names the script just written.
        // The tests use this pair for the failing and the working start.
        dir.write("inst/etc/trading/providers.xml",
                  R"(<?xml version="1.0" encoding="utf-8"?><Zelm.NET><tradingProviders>)"
                  R"(<provider providerName="A" exeFile="missing.exe" isDefault="true"/>)"
                  R"(<provider providerName="B" exeFile=")" +
                      program.string() + R"("/></tradingProviders></Zelm.NET>)");
    }
    // All checked names are returned, not just the first, so two marks at once would fail the
    // comparison.
    std::vector<std::string> checked(const TfrmOnlineTradingManager& f) const {
        std::vector<std::string> out;
        for (int i = 0; i < f.cklistProviders->count(); ++i)
            if (f.cklistProviders->item(i)->checkState() == Qt::Checked)
                out.push_back(f.cklistProviders->item(i)->text().toStdString());
        return out;
    }

    ZrPtr<personaltest::Context> ctx;
    fs::path program;
    // Being a member, it installs the hooks before each test body and resets them when the fixture
    // is destroyed.
    personaltest::RecordingHooks hooks;
};

TEST_F(TradingManagerForm, CheckingMovesTheDefaultAndClosingWritesTheUsersList) {
    TfrmOnlineTradingManager form(nullptr, ctx.get());
    EXPECT_EQ(form.windowTitle(), "在线交易");
    ASSERT_EQ(form.cklistProviders->count(), 2);
    EXPECT_EQ(checked(form), std::vector<std::string>{"A"});

    // Only B is touched. A must lose its mark through the form's own handling of the change, and
    // the list behind it must follow.
    form.cklistProviders->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(checked(form), std::vector<std::string>{"B"});
    EXPECT_TRUE(form.Providers().GetProvider(1)->FIsDefault);
    EXPECT_FALSE(form.Providers().GetProvider(0)->FIsDefault);
    form.cklistProviders->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.Providers().GetProvider(1)->FIsDefault);

    form.btnReturnClick();
    const std::string saved =
        dir.read(fs::relative(TZrOnlineTradingProviders::UserListPath("u1"), dir.path()).string());
    EXPECT_NE(saved.find("providerName=\"A\""), std::string::npos);
    EXPECT_NE(saved.find(program.string()), std::string::npos);
    // A was shipped as the default, so the absent attribute shows that unchecking reached the
    // file.
    EXPECT_EQ(saved.find("isDefault"), std::string::npos) << saved;
}

TEST_F(TradingManagerForm, TradeNeedsACheckedProviderWithAProgram) {
    TfrmOnlineTradingManager form(nullptr, ctx.get());
    std::vector<std::string> started;
    // Nothing is really launched. Returning true reports a successful start, after which the form
    // is expected to accept and close.
    form.StartProgram = [&](const std::string& p, std::string&) {
        started.push_back(p);
        return true;
    };
    form.show();
    form.btnTradeClick();  // A is checked, its program missing
    EXPECT_EQ(hooks.lastText(), "在线交易程序未找到，请重新设置。");
    EXPECT_EQ(hooks.boxes.back().caption, "提示");
    form.cklistProviders->item(0)->setCheckState(Qt::Unchecked);
    form.btnTradeClick();
    EXPECT_EQ(hooks.lastText(), "请选择一个服务提供商。");
    // Both refusals, the missing program and the missing choice, leave the form open for another
    // try.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(started.empty());

    form.cklistProviders->item(1)->setCheckState(Qt::Checked);
    form.btnTradeClick();
    EXPECT_EQ(started, std::vector<std::string>{program.string()});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TradingManagerForm, AddEditAndDeleteRebuildTheList) {
    TfrmOnlineTradingManager form(nullptr, ctx.get());
    std::vector<std::string> captions;
    std::string nextName = "C", nextFile = "/opt/c";
    form.EditProvider = [&](QWidget*, const std::string& c, std::string& n, std::string& f) {
        // The values are recorded before they are overwritten, so captions holds what the form
        // passed in: empty strings for an addition, the current name and path for an edit.
        captions.push_back(c + ":" + n + ":" + f);
        n = nextName;
        f = nextFile;
        return true;
    };
    form.btnAddClick();
    ASSERT_EQ(form.cklistProviders->count(), 3);
    EXPECT_EQ(form.cklistProviders->item(2)->checkState(), Qt::Unchecked);

    form.btnEditClick();  // no line selected
    EXPECT_EQ(hooks.lastText(), "请选择一个服务提供商。");
    form.cklistProviders->setCurrentRow(2);
    nextName = "C2";
    form.btnEditClick();
    // The refused edit left no entry, because without a selected line the editor is never asked.
    EXPECT_EQ(captions, (std::vector<std::string>{"添加在线交易服务::", "修改在线交易服务:C:/opt/c"}));
    EXPECT_EQ(form.cklistProviders->item(2)->text(), "C2");

    form.cklistProviders->setCurrentRow(0);
    // Answering no must keep all three lines. The second call then deletes the same row, as its
    // selection is still in place.
    hooks.yes = false;
    form.btnDeleteClick();
    EXPECT_EQ(hooks.lastText(), "确定要删除[A]？");
    EXPECT_EQ(form.cklistProviders->count(), 3);
    hooks.yes = true;
    form.btnDeleteClick();
    ASSERT_EQ(form.cklistProviders->count(), 2);
    EXPECT_EQ(form.cklistProviders->item(0)->text(), "B");
}

TEST_F(TradingManagerForm, TheAddDialogWantsANameAndAnExistingProgram) {
    TfrmAddTradingProvider dialog;
    dialog.show();
    // Both fields are empty, yet the message concerns the name, so the name is checked before the
    // file.
    dialog.btnOKClick();
    EXPECT_EQ(hooks.lastText(), "名称不能为空，请重新输入。");
    EXPECT_EQ(hooks.boxes.back().caption, "错误");
    dialog.edtProviderName->setText("Mine");
    dialog.edtFileName->setText("/no/such/file");
    dialog.btnOKClick();
    EXPECT_EQ(hooks.lastText(), "所选文件不存在，请重新选择。");
    EXPECT_TRUE(dialog.isVisible());

    hooks.chosen = program.string();
    dialog.btnBrowseClick();
    EXPECT_EQ(dialog.edtFileName->text().toStdString(), program.string());
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.FProviderName, "Mine");
    EXPECT_EQ(dialog.FExeFileName, program.string());

    TfrmAddTradingProvider second;
    second.SetValues("X", program.string());
    second.btnCancelClick();
    EXPECT_EQ(second.result(), QDialog::Rejected);
    // SetValues only fills the dialog's input. The result field stays empty after a cancel, even
    // though a name was preset.
    EXPECT_TRUE(second.FProviderName.empty());
}

// The manager freed while its provider editor is up (its owner closed
// meanwhile) frees the editor once and adds nothing after it.
TEST_F(TradingManagerForm, TheManagerFreedWhileItsEditorIsUpIsNotTouchedAfter) {
    // QPointer turns null when the object is destroyed, which makes the final check possible
    // without touching freed memory.
    QPointer<TfrmOnlineTradingManager> form = new TfrmOnlineTradingManager(nullptr, ctx.get());
    form->show();
    bool asked = false;
    // The callback has to be set up before btnAddClick, which does not return while the editor is
    // open. It deletes the form with that call still on the stack.
    testkit::whenModal([&](QWidget* AModal) {
        asked = dynamic_cast<TfrmAddTradingProvider*>(AModal) != nullptr;
        delete form.data();
    });
    form->btnAddClick();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form);
}

}  // namespace
