/*
 * Builds an information dialog in one pass of its constructor: first the widgets, then the texts,
 * which depend on the user's role and on what the context can give. A missing context, user,
 * session or principal leaves the labels concerned empty. Last, it tries to embed a local web page
 * in the frame, and the destructor closes that page again. Create is the entry for the running
 * program, which supplies the module list and version text; the constructor takes them as
 * arguments.
 */
#include "shell/dialogs/ufrmAbout.h"

#include "core/contracts/IContext.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/ISession.h"
#include "core/ui/OutsideText.h"
#include "outside/tools/Tools.h"
#include "platform/dynlib/VersionNote.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "shell/uAddInManager.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

namespace shell {

// The first matching right decides alone: when its date is invalid the result is empty, even if a
// later "F_BASE" has a good one.
std::string BaseRightExpiry(IZrPrincipal* APrincipal) {
    if (!APrincipal)
        return {};
    const std::int32_t count = APrincipal->GetUserFunctionCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TZrUserFunction f = APrincipal->GetUserFunction(i);
        if (!platform::text::asciiEqualNoCase(f.FFunctionCode, "F_BASE"))
            continue;
        // Called only for its exception; the encoded date is not used. Past this point the three
        // parts form a real calendar date.
        try {
            tools::EncodeDateFromInt(f.FEndDate);  // refuses a date that does not exist
        } catch (const tools::EInvalidDate&) {
            return {};
        }
        char text[16];
        // For 20251231, dividing by 10000 gives 2025, dividing by 100 and taking the last two
        // digits gives 12, and the remainder by 100 gives 31.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.FEndDate / 10000, f.FEndDate / 100 % 100,
                      f.FEndDate % 100);
        return text;
    }
    return {};
}

}  // namespace shell

namespace {

// Puts the caption in column 0 and an empty value label in column 1, and returns the value label
// for the constructor to fill.
QLabel* AddRow(QGridLayout* AGrid, int ARow, const char* ACaption, QWidget* AParent) {
    AGrid->addWidget(new QLabel(QString::fromUtf8(ACaption), AParent), ARow, 0);
    auto* value = new QLabel(AParent);
    // Without text interaction the label ignores mouse presses, so a click on a value passes up to
    // the dialog and closes it.
    value->setTextInteractionFlags(Qt::NoTextInteraction);
    AGrid->addWidget(value, ARow, 1);
    return value;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* AOwner, IZrContext* AContext, const TStringList& AModules, const std::string& AVersion)
    : QDialog(AOwner) {
    setWindowTitle(QString::fromUtf8("关于"));
    resize(614, 372);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* grid = new QGridLayout;
    lblUserName = AddRow(grid, 0, "使用用户: ", this);
    lblUserCompany = AddRow(grid, 1, "所属公司:", this);
    lblExpireDate = AddRow(grid, 2, "到期日期:", this);
    lblUserId = AddRow(grid, 3, "用户帐号: ", this);
    lblLoginServer = AddRow(grid, 4, "登录服务器: ", this);
    auto* partners = new QLabel(QString::fromUtf8("合作公司:"), this);
    grid->addWidget(partners, 5, 0);
    // Stays an empty box unless ShowPartnersPage puts a page inside it.
    wb1 = new QFrame(this);
    wb1->setFrameShape(QFrame::Box);
    wb1->setMinimumHeight(60);
    grid->addWidget(wb1, 5, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("模块信息:"), this), 6, 0, Qt::AlignTop);
    mmAddIns = new QPlainTextEdit(this);
    mmAddIns->setReadOnly(true);
    QPalette memo = mmAddIns->palette();
    memo.setColor(QPalette::Base, QColor(255, 255, 225));  // the information background
    mmAddIns->setPalette(memo);
    grid->addWidget(mmAddIns, 6, 1);

    lblProductName = new QLabel(this);
    lblVersion = new QLabel(this);
    auto* strip = new QFrame(this);
    strip->setAutoFillBackground(true);
    QPalette red = strip->palette();
    red.setColor(QPalette::Window, QColor(192, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    // Child labels inherit this palette, so both legal lines are drawn in white on the strip. They
    // are children of the strip for that reason.
    strip->setPalette(red);
    lblLegal1 = new QLabel(QString::fromUtf8("本软件受著作权法保护，未经许可不得复制或传播。"), strip);
    lblLegal2 = new QLabel(QString::fromUtf8("行情数据仅供参考，不构成投资建议。"), strip);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->addWidget(lblLegal1);
    stripLayout->addWidget(lblLegal2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProductName);
    layout->addWidget(lblVersion);
    layout->addLayout(grid);
    layout->addWidget(strip);

    // Stays null without a context or a user; the role is then empty, and the last branch below
    // takes the product name from the context.
    ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
    const std::string role = user ? platform::text::asciiUpper(user->GetRole()) : std::string();
    // The role was folded to upper case, so "s7" and "Tarsk" both match their branch. A role that
    // matches neither branch keeps the legal lines set above.
    if (role == "S2" || role == "KAPLEN") {
        lblProductName->setText(QString::fromUtf8("Kaplen 金融数据终端"));
        lblLegal1->setText(QString::fromUtf8("Kaplen 金融数据终端受著作权法保护，未经许可不得复制或传播。"));
        lblLegal2->clear();
    } else if (role == "S7" || role == "TARSK") {
        lblProductName->setText(QString::fromUtf8("Tarsk 市场终端"));
        lblLegal1->setText(QString::fromUtf8("Tarsk 市场终端受著作权法保护，未经许可不得复制或传播。"));
        lblLegal2->setText(QString::fromUtf8("行情数据仅供参考，不构成投资建议。"));
    } else {
        core::ui::SetOutsideText(lblProductName,
                                 QString::fromStdString(AContext ? AContext->GetCaption() : std::string()));
    }
    core::ui::SetOutsideText(lblVersion, QString::fromUtf8("版本号: ") + QString::fromStdString(AVersion));
    if (AContext) {
        if (ZrPtr<IZrSession> session = AContext->GetSession())
            core::ui::SetOutsideText(lblLoginServer, QString::fromStdString(session->GetLoginServer()));
        core::ui::SetOutsideText(lblUserId, QString::fromStdString(AContext->GetUserID()));
        ZrPtr<IZrPrincipal> principal = AContext->GetPrincipal();
        // The principal may be null here, because BaseRightExpiry answers null with an empty text.
        core::ui::SetOutsideText(lblExpireDate, QString::fromStdString(shell::BaseRightExpiry(principal.get())));
    }
    if (user) {
        core::ui::SetOutsideText(lblUserName, QString::fromStdString(user->GetUserName()));
        core::ui::SetOutsideText(lblUserCompany, QString::fromStdString(user->GetUserCompany()));
    }
    QStringList lines;
    for (const std::string& m : AModules)
        lines << QString::fromStdString(m);
    // Module lines are outside text too, but setPlainText shows them literally and needs no extra
    // step.
    mmAddIns->setPlainText(lines.join('\n'));
    ShowPartnersPage(AContext);
}

// The body runs before QDialog deletes the child widgets, so the page is closed while the frame it
// is embedded in still exists.
TfrmAbout::~TfrmAbout() {
    if (FPartnersPage)
        FPartnersPage->Close();
}

// The page is optional: without a page provider, without the file, or when no page is given, the
// frame stays blank and no error is shown.
void TfrmAbout::ShowPartnersPage(IZrContext* AContext) {
    FThread.check();
    ZrPtr<IZrPagr> pagr = AContext ? AContext->GetPagr() : nullptr;
    if (!pagr)
        return;
    const auto file =
        platform::paths::findNoCase(std::filesystem::path(tools::GetHTDocsPath()) / "About" / "Partners.htm");
    if (!file)
        return;
    // The context cannot be null here, since a provider was obtained from it.
    ZrPtr<IZrSession> session = AContext->GetSession();
    // The cast to QWidget* comes first, so the handle carries the address of the QWidget part of
    // the frame.
    FPartnersPage =
        pagr->GetPagrPageEmbedded(session.get(), nullptr, reinterpret_cast<ZrHandle>(static_cast<QWidget*>(wb1)));
    // The path is turned into a file: URL, since Navigate is given an address and not a file name.
    if (FPartnersPage)
        FPartnersPage->Navigate(QUrl::fromLocalFile(QString::fromStdString(file->string())).toString().toStdString());
}

// The version text is read for the running executable. With a null owner, the caller has to delete
// the dialog.
TfrmAbout* TfrmAbout::Create(QWidget* AOwner, IZrContext* AContext) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    return new TfrmAbout(AOwner, AContext, shell::ListLoadedModules(), platform::ReadVersionNote(program));
}

// Ends with Accepted, while Esc goes through QDialog and ends with Rejected.
void TfrmAbout::mousePressEvent(QMouseEvent* AEvent) {
    FThread.check();
    QDialog::mousePressEvent(AEvent);
    accept();
}
