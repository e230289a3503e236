#include "shell/ui/ufrmLoadProgress.h"

#include <QFrame>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"
#include "shell/ui/uEventManager.h"

namespace {

constexpr int kSwitchInterval = 20000;
// More tips than anyone writes; a larger count is damage.
constexpr std::int64_t kMaxTips = 1000;

QString loadProgressU8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// An integer value of the file: the default when missing; logged and the
// default when it is no number or outside [AMin, AMax].
std::int64_t readBounded(const platform::IniFile& AIni, const char* ASection, const char* AKey, std::int64_t ADefault,
                         std::int64_t AMin, std::int64_t AMax) {
    if (!AIni.hasKey(ASection, AKey))
        return ADefault;
    const std::string text = AIni.readString(ASection, AKey);
    const std::optional<std::int64_t> v = platform::text::parseInt64(text);
    if (!v || *v < AMin || *v > AMax) {
        shell::WriteAppLogLine("Tips.ini: [" + std::string(ASection) + "] " + AKey + "=" + text + " ignored");
        return ADefault;
    }
    return *v;
}

}  // namespace

TfrmLoadProgress::TfrmLoadProgress(QWidget* AParent)
    : QDialog(AParent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog),
      FRandom([](int ACount) { return static_cast<int>(QRandomGenerator::global()->bounded(ACount)); }) {
    setFixedSize(550, 38);
    setFont(QFont(QString::fromUtf8("宋体"), 9));
    auto* panel = new QFrame(this);
    panel->setGeometry(0, 0, 550, 38);
    panel->setFrameShape(QFrame::Panel);
    stProgress = new QLabel(panel);
    stProgress->setGeometry(7, 10, 540, 21);
    stProgress->setAlignment(Qt::AlignCenter);
    stProgress->setFrameShape(QFrame::Panel);
    stProgress->setFrameShadow(QFrame::Sunken);

    tmrClose = new QTimer(this);
    tmrClose->setInterval(1);
    tmrClose->setSingleShot(true);
    connect(tmrClose, &QTimer::timeout, this, [this] { tmrCloseTimer(); });
    tmrSwitchText = new QTimer(this);
    tmrSwitchText->setInterval(kSwitchInterval);
    connect(tmrSwitchText, &QTimer::timeout, this, [this] { core::Guarded(this, [this] { tmrSwitchTextTimer(); }); });
}

void TfrmLoadProgress::LoadConfigFile(const std::filesystem::path& AFileName) {
    FThread.check();
    std::error_code ec;
    if (!std::filesystem::exists(AFileName, ec))
        return;
    platform::IniFile ini(AFileName);
    try {
        ini.load();
    } catch (const std::exception& e) {
        shell::WriteAppLogLine(std::string("Tips.ini: ") + e.what());
        return;
    }
    FIsShowTips = ini.readBool("Settings", "IsShowTips", false);
    tmrSwitchText->setInterval(
        static_cast<int>(readBounded(ini, "Settings", "Interval", tmrSwitchText->interval(), 1, 24 * 3600 * 1000)));
    const std::int64_t count = readBounded(ini, "Tips", "TipsCount", 0, 0, kMaxTips);
    for (std::int64_t i = 0; i < count; ++i) {
        std::string tip = ini.readString("Tips", "Tips" + std::to_string(i));
        if (!tip.empty())
            FTips.push_back(std::move(tip));
    }
}

void TfrmLoadProgress::UpdateStaticText(const std::string& AText) {
    FThread.check();
    if (FIsShowTips)
        return;
    core::ui::SetOutsideText(stProgress, loadProgressU8(AText));
    stProgress->repaint();
}

QString TfrmLoadProgress::Text() const { return stProgress->text(); }

void TfrmLoadProgress::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    tmrClose->start();
    tmrSwitchText->start();
    core::Guarded(this, [this] { ShowTip(); });
}

void TfrmLoadProgress::tmrCloseTimer() {
    FThread.check();
    tmrClose->stop();
    // The work may raise; the window closes all the same so that the modal
    // loop ends, and the exception goes to the application's handler.
    core::Guarded(this, [this] {
        if (FOnDoWork)
            FOnDoWork();
    });
    tmrSwitchText->stop();
    done(QDialog::Accepted);
}

void TfrmLoadProgress::tmrSwitchTextTimer() { ShowTip(); }

void TfrmLoadProgress::ShowTip() {
    FThread.check();
    if (!FIsShowTips || FTips.empty())
        return;
    const int n = static_cast<int>(FTips.size());
    int index = FRandom(n);
    while (n >= 2 && index == FLastTipIndex)
        index = FRandom(n);
    FLastTipIndex = index;
    core::ui::SetOutsideText(stProgress,
                             QString::fromUtf8("小提示：") + loadProgressU8(FTips[static_cast<std::size_t>(index)]));
    stProgress->repaint();
}
