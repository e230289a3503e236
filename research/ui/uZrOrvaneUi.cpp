/*
 * Gives the research windows their common ground: access to the program, small conversions and the
 * picture of a security. OrvaneUiDepsOf wraps the context in callbacks, so a window asks for
 * rights, smart input or a chart without knowing the context. The rating tree is filled from a set
 * of ticks and read back by position. A picture request goes from ShowCode through the downloader
 * to Arrived and ends in Rescale; FToken ties each reply to its request, so a late one cannot
 * replace a newer picture.
 */
#include "research/ui/uZrOrvaneUi.h"

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/datetime/ServerClock.h"
#include "core/download/ZrHttpDownLoader.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "core/ui/QtKeys.h"
#include "core/ui/QtLoop.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"
#include "quotedata/ui/QuoteMessageBox.h"
#include "research/data/uZrIQVDataCenterImpl.h"
#include "research/data/uZrOrvaneQuery.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace research::ui {

QString OrvaneText(const std::string& AText) { return QString::fromStdString(AText); }

// Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is ignored and
// the colour is opaque.
QColor OrvaneColour(std::uint32_t ABgr) {
    return QColor(static_cast<int>(ABgr & 0xFF), static_cast<int>((ABgr >> 8) & 0xFF),
                  static_cast<int>((ABgr >> 16) & 0xFF));
}

void OrvaneMessage(const TOrvaneUiDeps& ADeps, const std::string& AText, const std::string& ACaption,
                   quotedata::TMsgIcon AIcon) {
    if (ADeps.MessageBox)
        ADeps.MessageBox->ShowMessageBox(AText, ACaption, AIcon, quotedata::TMsgButtons::Ok);
}

// Only ATicks.Levels is read. The root's state follows from its children through
// ItemIsAutoTristate, so ATicks.Root has no effect here.
QTreeWidget* MakeRatingTree(QWidget* AParent, const TRatingTicks& ATicks) {
    auto* tree = new QTreeWidget(AParent);
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, QStringList(QStringLiteral("全部评级")));
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // Children are added in index order, which RatingTreeTicks relies on to match a child to its
    // level.
    for (std::size_t i = 0; i < kRatingLevels.size(); ++i) {
        auto* level = new QTreeWidgetItem(root, QStringList(QString::fromUtf8(kRatingLevels[i])));
        level->setFlags(level->flags() | Qt::ItemIsUserCheckable);
        level->setCheckState(0, ATicks.Levels[i] ? Qt::Checked : Qt::Unchecked);
    }
    root->setExpanded(true);
    return tree;
}

// Reads the ticks back by child position, not by text. A tree without a root gives the default
// ticks.
TRatingTicks RatingTreeTicks(QTreeWidget* ATree) {
    TRatingTicks ticks;
    QTreeWidgetItem* root = ATree->topLevelItem(0);
    if (!root)
        return ticks;
    // A partly ticked root counts as not ticked: with four of five levels ticked, Root is false
    // and four entries of Levels are true.
    ticks.Root = root->checkState(0) == Qt::Checked;
    for (int i = 0; i < root->childCount() && i < 5; ++i)
        ticks.Levels[static_cast<std::size_t>(i)] = root->child(i)->checkState(0) == Qt::Checked;
    return ticks;
}

// The time of day is what remains after whole days are taken off the server time. Each part has
// two digits, so 9:05:07 gives "090507".
std::string OrvaneStamp(std::chrono::system_clock::time_point ANow) {
    using namespace std::chrono;
    const auto t = core::ServerTime(time_point_cast<seconds>(ANow));
    const hh_mm_ss<seconds> hms{t - floor<days>(t)};
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return stamp;
}

// ---- The K-line picture ----

TKLinePicture::TKLinePicture(ZrPtr<core::IComm> AComm, std::function<std::string()> AAddress, QWidget* AParent)
    : QLabel(AParent), FAddress(std::move(AAddress)) {
    FThread.check();
    setObjectName(QStringLiteral("TKLinePicture"));
    setAlignment(Qt::AlignCenter);
    // The label ignores its size hint and may shrink to one pixel. Otherwise each scaled pixmap
    // would raise the hint, and the layout could not make the picture smaller again.
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Without a comm there is no loader, and ShowCode then only clears the label.
    if (AComm) {
        FLoader = std::make_unique<core::TZrHttpDownLoader>(std::move(AComm));
        // Arrived checks its thread and touches the widget, so the loader is given the Qt loop to
        // post to.
        FLoader->Window().setHostExecutor(&core::QtLoopHostPost, nullptr);
        FLoader->OnDownLoaderEndEvent = [this](bool AOk, const std::string& ABody, const std::string&,
                                               std::uint32_t AToken) { Arrived(AOk, ABody, AToken); };
    }
}

TKLinePicture::~TKLinePicture() {
    // No end event reaches a picture that is going.
    if (FLoader) {
        // The handler captures this, so it goes before Abort; an end event raised by the abort
        // itself then finds nothing to call.
        FLoader->OnDownLoaderEndEvent = nullptr;
        FLoader->Abort();
    }
}

void TKLinePicture::ShowCode(const std::string& ACode, const std::string& AStamp) {
    FThread.check();
    // The token moves on before any test, so even an empty or refused code makes the picture still
    // under way stale. The old image is cleared too, and a refused code leaves the label blank.
    ++FToken;
    FImage = QImage();
    clear();
    FLastPath.clear();
    if (ACode.empty() || !FLoader || !FAddress)
        return;
    // The code comes from a reply and goes into the picture's path: only a
    // plain security code ("600000.SH") may, nothing that adds a segment or
    // a query.
    if (!std::all_of(ACode.begin(), ACode.end(), [](unsigned char c) { return std::isalnum(c) || c == '.'; }) ||
        ACode.find("..") != std::string::npos)
        return;
    const std::string address = FAddress();
    if (address.empty())
        return;
    // For the code "600000.SH" and the stamp "093005" the part added to the address is
    // "/HQchart/kline/10000000/d/600000.SH.jpg?093005".
    const core::url::TUrlParts parts =
        core::url::SplitUrl(core::url::UrlOnAddress(address, "/HQchart/kline/10000000/d/" + ACode + ".jpg?" + AStamp));
    // Plain addresses only: the picture server is reached as the login names it.
    if (parts.Host.empty() || (!parts.Protocol.empty() && parts.Protocol != "http"))
        return;
    // An address without a port uses 80. A named port must be a number from 1 to 65535, or nothing
    // is requested.
    std::int32_t port = 80;
    if (!parts.Port.empty()) {
        const std::optional<std::int64_t> named = platform::text::parseInteger(parts.Port, 1, 65535);
        if (!named)
            return;
        port = static_cast<std::int32_t>(*named);
    }
    // Set only once all tests have passed, so an empty LastPath means that the last ShowCode sent
    // no request.
    FLastPath = parts.Path + parts.Document;
    FLoader->SetParams(parts.Host, port, FLastPath, {});
    FLoader->FireRequest(FToken);
}

void TKLinePicture::Arrived(bool AOk, const std::string& ABody, std::uint32_t AToken) {
    FThread.check();
    if (AToken != FToken)
        return;  // an earlier security's picture
    // A failed, empty or oversized reply leaves the label as ShowCode cleared it. The limit is 8
    // << 20, or 8388608 bytes.
    if (!AOk || ABody.empty() || ABody.size() > kMaxBytes)
        return;
    // Whatever the name says, the bytes tell the format.
    QByteArray bytes = QByteArray::fromRawData(ABody.data(), static_cast<qsizetype>(ABody.size()));
    // The byte array only points into ABody, so the buffer and the reader must finish before this
    // call returns. The decoded image has its own memory.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The size is asked for before the pixels are decoded, so a picture of 5000 by 100 is refused
    // without allocating its image.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide)
        return;
    QImage image;
    if (!reader.read(&image))
        return;
    // The full-size image is kept, and each resize scales from it, not from an already scaled
    // pixmap.
    FImage = image.convertToFormat(QImage::Format_RGB32);
    Rescale();
}

void TKLinePicture::Rescale() {
    if (FImage.isNull())
        return;
    // The proportions are kept: an 800 by 400 picture in a 400 by 400 label is drawn 400 by 200.
    setPixmap(QPixmap::fromImage(FImage.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TKLinePicture::resizeEvent(QResizeEvent* AEvent) {
    QLabel::resizeEvent(AEvent);
    Rescale();
}

// ---- The program's dependencies ----

TOrvaneUiDeps OrvaneUiDepsOf(IZrContext* AContext, std::shared_ptr<quotedata::IOrvaneManager> AManager) {
    // The callbacks ask the context anew at each call, so they follow a change of user or active
    // page. Cache and Comm are fetched once, here. With a null context the callbacks still exist
    // and answer false, an empty string or nothing; Now keeps its default, the system clock.
    TOrvaneUiDeps d;
    d.Manager = std::move(AManager);
    // The context outlives the add-in's data centre and its windows.
    d.HasRight = [AContext] {
        const ZrPtr<IZrPrincipal> p = AContext ? AContext->GetPrincipal() : nullptr;
        return p && p->IsAuthorized(kOrvaneRight);
    };
    d.IsPlovan = [AContext] {
        const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
        return user && IsPlovanRole(user->GetRole());
    };
    d.Cache = AContext ? AContext->GetCache() : nullptr;
    d.MessageBox = std::make_shared<quotedata::TQtQuoteMessageBox>();
    d.Phone = [AContext] {
        const ZrPtr<IZrUser> user = AContext ? AContext->GetUser() : nullptr;
        return user ? user->GetUserPhone() : std::string();
    };
    d.RunCommand = [AContext](std::uint32_t AID) {
        const ZrPtr<IZrCommand> commands = AContext ? AContext->GetCommands() : nullptr;
        TZrCommand* command = commands ? commands->GetCommandByID(AID) : nullptr;
        if (!command)
            return false;
        command->Execute(nullptr);
        return true;
    };
    d.PickSecurity = [AContext](QWidget* AControl, const QKeyEvent& AKey) {
        const ZrPtr<IZrMasterPage> master = AContext ? AContext->GetActiveMasterPage() : nullptr;
        if (!AControl || !master)
            return std::string();
        // At the control's top right corner.
        const QPoint at = AControl->mapToGlobal(QPoint(AControl->width(), 0));
        // The key already typed becomes the first character of the smart input, so the user need
        // not type it again.
        const char32_t ch = core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey));
        TZrCommand* command = master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anTopLeft, ch, true);
        // The picked command's name serves as the security code; no pick gives an empty string.
        return command ? command->CommandName() : std::string();
    };
    d.SetCurrentCode = [AContext](const std::string& ACode) {
        if (AContext)
            AContext->SetCurrentZelmCode(ACode);
    };
    d.OpenChart = [AContext](const std::string& ACode) {
        const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
        const ZrPtr<IHQGlobalCommand> hq =
            cache ? zrCacheGet<IHQGlobalCommand>(cache.get(), core::kHQGlobalCommandKey) : nullptr;
        if (!hq)
            return;
        // The form is made before the commands are sent, the same order as in the K-line commands;
        // here the view asked for is "Minute".
        hq->CreateHQForm();
        hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(ACode), ZrVariant(std::string("Minute"))});
        hq->DoHQCommand("HQCMD_CLEANUNDOHIS", {});
    };
    d.KLineAddress = [AContext] {
        const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
        return session ? session->GetQualifiedServerByAlias("KLineChart") : std::string();
    };
    // Needs d.Cache, so it must stay after the line that sets it.
    d.Comm = d.Cache ? zrCacheGet<core::IComm>(d.Cache.get(), "vasko") : nullptr;
    d.CaptureKeys = [AContext](bool AOn) {
        if (const ZrPtr<IZrMasterPage> master = AContext ? AContext->GetActiveMasterPage() : nullptr)
            master->SetIsCaptureKeyEvent(AOn);
    };
    return d;
}

}  // namespace research::ui
