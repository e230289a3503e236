#include "quotes/addin/personal/ufrmZelmNETAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/infofiles/uZrZelmInfo.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotes/addin/personal/PersonalUiHooks.h"

namespace quotes::addin::personal {
namespace {

QString q(const std::string& AText) { return QString::fromStdString(AText); }

// The privacy text is a page or two; more is not read.
constexpr std::size_t kMaxPrivateBytes = std::size_t{1} << 20;

}  // namespace

std::string TfrmZelmNETAbout::ServerLine(const std::string& AServerID) {
    std::string name = AServerID;
    if (AServerID == "CTC")
        name = "电信";
    else if (AServerID == "CNC")
        name = "联通";
    else if (AServerID == "TEST")
        name = "测试";
    return "当前服务器：" + name;
}

TfrmZelmNETAbout::TfrmZelmNETAbout(QWidget* AOwner, IZrContext* AContext) : QDialog(AOwner) {
    setWindowTitle("关于我们");
    ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    ZrPtr<IPlovanUser> user = zrCacheGet<IPlovanUser>(cache.get(), "IPlovanUser");
    FEMail = core::GetZelmInfo("EMail");
    FWebAddress = core::GetZelmInfo("WebAddress");
    const std::string version = core::GetZelmInfo("Version");

    auto* layout = new QVBoxLayout(this);
    imgLogo = new QLabel(this);
    const std::filesystem::path icon = platform::paths::binDir() / "main.ico";
    std::error_code ec;
    if (std::filesystem::exists(icon, ec))
        imgLogo->setPixmap(QPixmap(q(icon.string())));
    layout->addWidget(imgLogo);
    lblProduct = new QLabel(q(user ? user->GetApplicationTitle() : std::string()), this);
    layout->addWidget(lblProduct);
    layout->addWidget(new QLabel("版权所有，保留一切权利。", this));
    lblVersion = new QLabel(q(version + " (" + (user ? user->GetLocalVersion() : std::string()) + ")"), this);
    layout->addWidget(lblVersion);
    const std::string userId = user ? user->GetUserID() : (AContext ? AContext->GetUserID() : std::string());
    lblUser = new QLabel(q("用户：" + userId), this);
    layout->addWidget(lblUser);
    lblServer = new QLabel(q(ServerLine(user ? user->GetServerid() : std::string())), this);
    layout->addWidget(lblServer);
    // What the login server and the user's files say is shown as written.
    for (QLabel* l : {lblProduct, lblVersion, lblUser, lblServer})
        l->setTextFormat(Qt::PlainText);
    RzLabel1 = new QLabel(this);
    RzLabel2 = new QLabel(this);
    // The two addresses are links the dialog opens itself.
    for (auto [link, text] : {std::pair{RzLabel1, q(FEMail)}, std::pair{RzLabel2, q(FWebAddress)}}) {
        link->setText("<a href=\"#\">" + text.toHtmlEscaped() + "</a>");
        link->setCursor(Qt::PointingHandCursor);
        link->setVisible(!text.isEmpty());
        layout->addWidget(link);
    }
    connect(RzLabel1, &QLabel::linkActivated, this,
            [this](const QString&) { core::Guarded(this, [this] { RzLabel1Click(); }); });
    connect(RzLabel2, &QLabel::linkActivated, this,
            [this](const QString&) { core::Guarded(this, [this] { RzLabel2Click(); }); });
    mmoPrivate = new QPlainTextEdit(this);
    mmoPrivate->setReadOnly(true);
    if (const auto file = platform::paths::findEtcFile("private.txt"))
        mmoPrivate->setPlainText(
            q(platform::text::cp936ToUtf8(platform::file::readFile(*file, kMaxPrivateBytes).value_or(""))));
    layout->addWidget(mmoPrivate);
    auto* ok = new QPushButton("确定", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TfrmZelmNETAbout::RzLabel1Click() {
    FThread.check();
    if (!FEMail.empty())
        PersonalOpenUrl("mailto:" + FEMail);
}

void TfrmZelmNETAbout::RzLabel2Click() {
    FThread.check();
    if (FWebAddress.empty())
        return;
    // An address written without a scheme is a web address.
    const bool hasScheme = FWebAddress.find("://") != std::string::npos;
    PersonalOpenUrl(hasScheme ? FWebAddress : "http://" + FWebAddress);
}

}  // namespace quotes::addin::personal
