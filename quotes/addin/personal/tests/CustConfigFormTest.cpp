#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

#include "quotes/addin/personal/BossKey.h"
#include "quotes/addin/personal/tests/PersonalFixture.h"
#include "quotes/addin/personal/tests/UiFakes.h"
#include "quotes/addin/personal/ufrmCustConfig.h"
#include "widgets/uColorMgrEx.h"

namespace fs = std::filesystem;
using namespace quotes::addin::personal;

namespace {

// The home form's service as the dialog sees it: one grab at a time.
class HotKeys : public TZrRefCounted, public IZrBossKeyService {
public:
    bool available = true;
    bool grabs = true;  // false: another program holds every key
    std::string grabbed = "ALT+Z";
    std::vector<std::string> registered;
    bool GlobalKeysAvailable() override { return available; }
    bool RegisterBossKey(const std::string& AKeyText) override {
        registered.push_back(AKeyText);
        if (grabs)
            grabbed = AKeyText;
        return grabs;
    }
};

class CustConfigForm : public PersonalFixture {
protected:
    void SetUp() override {
        PersonalFixture::SetUp();
        ctx = personaltest::makeContext();
    }
    static void press(QWidget* w, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(w, &e);
    }
    std::string keyFile() const { return dir.read(fs::relative(BossKeyFilePath("u1"), dir.path()).string()); }

    ZrPtr<personaltest::Context> ctx;
    HotKeys hotKeys;
};

TEST_F(CustConfigForm, CtrlAltZIsRegisteredAsTheNewKeyAndWritten) {
    TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, nullptr);
    EXPECT_EQ(form.windowTitle(), "个性化设置");
    EXPECT_EQ(form.edtHotKeyName->text(), "ALT+Z");
    EXPECT_EQ(keyFile(), "ALT+Z\r\n") << "a user without a key file gets one";
    EXPECT_TRUE(form.lblNoGlobalKeys->isHidden());

    form.show();
    press(form.edtHotKeyName, Qt::Key_Control, Qt::ControlModifier);
    press(form.edtHotKeyName, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    press(form.edtHotKeyName, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(form.edtHotKeyName->text(), "CTRL+ALT+Z");
    EXPECT_EQ(BossKeyOfText("CTRL+ALT+Z"), (TZrBossKeyCode{3, 0x5A}));
    form.btnOkClick();
    EXPECT_EQ(hotKeys.registered, std::vector<std::string>{"CTRL+ALT+Z"});
    EXPECT_EQ(hotKeys.grabbed, "CTRL+ALT+Z") << "the old key is no longer held";
    EXPECT_EQ(keyFile(), "CTRL+ALT+Z\r\n");
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(CustConfigForm, ShiftTabIsCapturedInsteadOfMovingTheFocus) {
    TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, nullptr);
    form.show();
    form.edtHotKeyName->setFocus();
    press(form.edtHotKeyName, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form.edtHotKeyName->text(), "SHIFT+TAB");
    press(form.edtHotKeyName, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(form.edtHotKeyName->text(), "TAB");
}

TEST_F(CustConfigForm, AnUnknownKeyRegistersAndWritesNothingAndCancelTouchesNothing) {
    SaveBossKeyText("u1", "ALT+NOKEY");
    {
        TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, nullptr);
        EXPECT_EQ(form.edtHotKeyName->text(), "ALT+NOKEY");
        form.btnOkClick();
    }
    EXPECT_TRUE(hotKeys.registered.empty());
    EXPECT_EQ(keyFile(), "ALT+NOKEY\r\n");

    TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, nullptr);
    press(form.edtHotKeyName, Qt::Key_F5, Qt::NoModifier);
    form.btnCancelClick();
    EXPECT_TRUE(hotKeys.registered.empty());
    EXPECT_EQ(keyFile(), "ALT+NOKEY\r\n");
}

TEST_F(CustConfigForm, WithoutGlobalKeysOrAGrabTheKeyIsStillSaved) {
    hotKeys.available = false;
    for (IZrBossKeyService* service :
         {static_cast<IZrBossKeyService*>(&hotKeys), static_cast<IZrBossKeyService*>(nullptr)}) {
        TfrmCustConfig form(nullptr, ctx.get(), service, nullptr);
        EXPECT_FALSE(form.lblNoGlobalKeys->isHidden());
        press(form.edtHotKeyName, Qt::Key_F9, Qt::ShiftModifier);
        form.btnOkClick();
        EXPECT_EQ(keyFile(), "SHIFT+F9\r\n");
    }
    EXPECT_TRUE(hotKeys.registered.empty());

    // A key another program holds is not reported; the file is written all the same.
    hotKeys.available = true;
    hotKeys.grabs = false;
    TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, nullptr);
    press(form.edtHotKeyName, Qt::Key_F8, Qt::AltModifier);
    form.btnOkClick();
    EXPECT_EQ(hotKeys.registered, std::vector<std::string>{"ALT+F8"});
    EXPECT_EQ(keyFile(), "ALT+F8\r\n");
}

TEST_F(CustConfigForm, OkSavesTheUsersColoursAndCancelRestoresTheStyle) {
    widgets::TColorMgrEx colors;
    colors.SetUserConfigPath(dir.path() / "user" / "cfg");
    fs::create_directories(dir.path() / "user" / "cfg");
    colors.SetCurStyleName("UserConfig");
    {
        TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, &colors);
        form.btnOkClick();
    }
    EXPECT_TRUE(fs::exists(dir.path() / "user" / "cfg" / widgets::TColorMgrEx::kUserFileName));

    colors.SetCurStyleName("ZelmWhite");
    TfrmCustConfig form(nullptr, ctx.get(), &hotKeys, &colors);
    colors.SetStyleName("DuskStyle");  // chosen meanwhile elsewhere in the settings
    form.btnCancelClick();
    EXPECT_EQ(colors.CurStyleName(), "ZelmWhite");
}

}  // namespace
