#include "research/ui/ufrmOrvaneHome.h"

#include "core/contracts/ICache.h"
#include "core/contracts/IPagr.h"
#include "core/contracts/IPagrOwnPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ITradeDate.h"
#include "core/datetime/ServerClock.h"
#include "core/functions/uZrFunctions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/log/AppLogs.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtLoop.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "research/data/uZrOrvaneReplies.h"
#include "widgets/pages/EmbeddedPagrPage.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include <system_error>

namespace fs = std::filesystem;

namespace research::ui {

namespace {

constexpr const char* kCaption = "今日主力攻略";
constexpr const char* kListFile = "FileList_6004.xml";
constexpr const char* kDetailFile = "Filedetail_6004.xml";
constexpr const char* kPageFile = "File_6004.html";

bool IsDay(const std::string& ADay) {
    return ADay.size() == 8 && std::all_of(ADay.begin(), ADay.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "%XX" escapes as their bytes; anything else unchanged.
std::string PercentDecoded(const std::string& AText) {
    std::string out;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const int hi = i + 2 < AText.size() && AText[i] == '%' ? platform::text::hexDigitValue(AText[i + 1]) : -1;
        const int lo = hi >= 0 ? platform::text::hexDigitValue(AText[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += AText[i];
        }
    }
    return out;
}

// The shipped transforms, never a pushed copy: the page they make lies in
// the user's folder, which the browser trusts with command links.
fs::path OrvaneHtmlFile(const char* AName) {
    return platform::paths::findTrustedEtcFile(std::string("orvanehtml/") + AName).value_or(fs::path());
}

// The page's own title, for the window's caption.
std::string TitleOf(const std::string& AHtml) {
    const std::string lower = platform::text::asciiLower(AHtml);
    const auto a = lower.find("<title>");
    const auto b = a == std::string::npos ? a : lower.find("</title>", a);
    if (b == std::string::npos)
        return {};
    return AHtml.substr(a + 7, b - a - 7);
}

// The weekdays up to the servers' today, latest first: the calendar of a
// terminal whose trading-day file is missing.
std::vector<std::int32_t> Weekdays(std::chrono::sys_days AFrom, std::size_t ACount) {
    using namespace std::chrono;
    std::vector<std::int32_t> out;
    for (sys_days d = AFrom; out.size() < ACount; d -= days{1}) {
        const weekday w{d};
        if (w == Saturday || w == Sunday)
            continue;
        const year_month_day ymd{d};
        out.push_back(static_cast<int>(ymd.year()) * 10000 +
                      static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                      static_cast<int>(static_cast<unsigned>(ymd.day())));
    }
    return out;
}

std::chrono::sys_days DayOf(std::int32_t AYmd) {
    using namespace std::chrono;
    return sys_days{year{AYmd / 10000} / month{static_cast<unsigned>(AYmd / 100 % 100)} /
                    day{static_cast<unsigned>(AYmd % 100)}};
}

// The latest trading days, latest first.
std::vector<std::int32_t> LatestDays(ITradeDate* ADays, std::int32_t ACount) {
    std::vector<std::int32_t> days;
    if (ADays)
        ADays->GetLatestDatePeriod(ACount, days);
    if (days.empty())
        days = Weekdays(std::chrono::sys_days{core::ServerToday()}, static_cast<std::size_t>(ACount));
    return days;
}

// The trading day before a day; 0 when none is known.
std::int32_t DayBefore(ITradeDate* ADays, std::int32_t ADay) {
    if (ADay < 19000101)
        return 0;
    if (ADays && ADays->GetLatestDate() > 0) {
        std::vector<std::int32_t> days;
        ADays->GetDatePeriod(ADay, 2, days);
        for (const std::int32_t d : days)
            if (d < ADay)
                return d;
        return 0;
    }
    const std::vector<std::int32_t> before = Weekdays(DayOf(ADay) - std::chrono::days{1}, 1);
    return before.empty() ? 0 : before.front();
}

void Log(const std::string& AText) { AppLog::TryLine("[Orvane home] " + AText); }

}  // namespace

// The downloader's end notice (message 2734), from a worker to this window
// while it lives. Each download has its own: the window keeps only the
// latest, so the notice of a day the user left is never heard.
struct TfrmOrvaneHome::TNotify : core::ICommNotifyTarget {
    QPointer<TfrmOrvaneHome> Form;
    std::uint64_t Run = 0;  // the download's number; set before it starts
    void PostProgress(void*, std::int32_t) override {}
    void PostComplete(core::RequestNotify) override {
        core::PostToQtLoop([form = Form, run = Run] {
            // One that was under way as the user chose another day is dropped.
            if (form && form->FRun == run)
                form->BuildPage();
        });
    }
};

TfrmOrvaneHome::TfrmOrvaneHome(IZrContext* AContext, QWidget* AParent)
    : QDialog(AParent), FContext(AContext), FDownloader(nullptr) {
    setWindowTitle(QString::fromUtf8(kCaption));
    resize(1049, 705);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const ZrPtr<IZrCache> cache = AContext ? AContext->GetCache() : nullptr;
    if (cache) {
        FDownloader.FComm = zrCacheGet<core::IComm>(cache.get(), "vasko");
        FTradeDate = zrCacheGet<ITradeDate>(cache.get(), "ITradeDate");
    }
    if (const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr) {
        if (const TZrServerItem* host = session->GetServerByAlias("Orvane"))
            FDownloader.SetServerAddress(host->FServerAddress);
        if (const TZrServerItem* list = session->GetServerByAlias("updorvanedomain"))
            FDownloader.FURL = list->FServerAddress;
    }
    FDownloader.FDownFileType = core::fQVData;
    const std::vector<std::int32_t> days = LatestDays(FTradeDate.get(), 20);
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i)
            FMonthDate += ',';
        FMonthDate += std::to_string(days[i]);
    }
    if (!days.empty())
        FCurrentDate = std::to_string(days.front());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FPanel = new QWidget(this);
    layout->addWidget(FPanel);
    FWeb = std::make_unique<widgets::TEmbeddedPagrPage>(*FPanel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

TfrmOrvaneHome::~TfrmOrvaneHome() {
    // A download still out finds no target and tells nobody; nothing waits for it.
    FNotify.reset();
    FWeb.reset();
}

IZrPagrPage* TfrmOrvaneHome::Page() const { return FWeb ? FWeb->Page() : nullptr; }

fs::path TfrmOrvaneHome::DayFolder(const std::string& ADay) { return platform::paths::dataDir() / "orvane" / ADay; }

std::optional<std::string> TfrmOrvaneHome::PageAction(const std::string& AURL) {
    const std::string url = PercentDecoded(AURL);
    const std::string upper = platform::text::asciiUpper(url);
    const auto at = upper.find("!PAGE[");
    if (at == std::string::npos)
        return std::nullopt;
    const auto end = url.find(']', at + 6);
    std::string inner = url.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
    std::erase_if(inner, [](char c) { return c == '\'' || c == '[' || c == ']'; });
    // The part after the comma is not used.
    return platform::text::asciiUpper(platform::text::trim(inner.substr(0, inner.find(','))));
}

void TfrmOrvaneHome::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FThread.check();
    if (FShownOnce)
        return;
    FShownOnce = true;
    if (IZrPagrPage* page = FWeb->Make(FContext)) {
        page->SetDisableRightButton(true);
        page->SetOnBeforeUserNavigate([form = QPointer<TfrmOrvaneHome>(this)](IZrPagrPage*, std::string& AURL,
                                                                              std::string&, std::string&, std::string&,
                                                                              bool& ACancel, bool&) {
            const std::optional<std::string> day = PageAction(AURL);
            if (!day)
                return;
            ACancel = true;
            // The navigation's own call returns first.
            core::PostToQtLoop([form, d = *day] {
                if (form)
                    form->OnRunAction(d);
            });
        });
        // The page closing its window closes this one instead.
        page->SetOnPageCloseQuery([form = QPointer<TfrmOrvaneHome>(this)](void*, bool& ACanClose) {
            ACanClose = false;
            core::PostToQtLoop([form] {
                if (form)
                    form->reject();
            });
        });
        page->SetOnKeyDown([form = QPointer<TfrmOrvaneHome>(this)](void*, std::uint16_t& AKey, TShiftState) {
            if (AKey == 27 && form) {
                AKey = 13;
                core::PostToQtLoop([form] {
                    if (form)
                        form->reject();
                });
            }
        });
    }
    OnRunAction(FCurrentDate);
}

void TfrmOrvaneHome::OnRunAction(const std::string& ADay) {
    FThread.check();
    // A day is a folder name here: nothing but yyyymmdd.
    if (!IsDay(ADay))
        return;
    FMisses = 0;
    RunDay(ADay);
}

void TfrmOrvaneHome::RunDay(const std::string& ADay) {
    FCurrentDate = ADay;
    // A download still out for the day before is not heard any more.
    ++FRun;
    const fs::path folder = DayFolder(ADay);
    std::error_code ec;
    if (fs::exists(folder / kPageFile, ec)) {
        fs::remove(folder / kPageFile, ec);
        BuildPage();
        return;
    }
    fs::remove(folder / kListFile, ec);
    fs::remove(folder / kDetailFile, ec);
    FNotify = std::make_shared<TNotify>();
    FNotify->Form = this;
    FNotify->Run = FRun;
    FDownloader.FParentHandle = FNotify;
    FDownloader.FDownFileType = core::fQVData;
    FDownloader.FDownFiles = ADay + "\\" + kListFile + ";" + ADay + "\\" + kDetailFile;
    // The digest list may keep the server up to its time-out: never waited for here.
    if (!FDownloader.ExecuteAsync())
        BuildPage();  // nothing could be asked: a miss
}

std::string TfrmOrvaneHome::DateScript() const {
    return "<script language=javascript>dstr=\"" + FMonthDate + "\";fillDate(\"" + FCurrentDate + "\");</script>";
}

void TfrmOrvaneHome::ShowFile(const fs::path& AFile, const std::string& AHtml) {
    // The body scrolls as the page lays it out: a day's views run taller
    // than the window.
    std::error_code ec;
    fs::create_directories(AFile.parent_path(), ec);
    // The page is this window's own (its style sheets escape every text of
    // the day's files): its day picker acts through the page's handler.
    IZrPagrPage* page = Page();
    if (auto* own = dynamic_cast<IZrPagrOwnPage*>(page)) {
        if (!own->ShowOwnPage(AFile, AHtml)) {
            Log("cannot write " + AFile.string());
            return;
        }
    } else {
        try {
            platform::file::writeFileAtomic(AFile, {AHtml});
        } catch (const std::system_error& e) {
            Log(e.what());
            return;
        }
        if (page)
            page->Navigate(QUrl::fromLocalFile(QString::fromStdString(AFile.string())).toString().toStdString());
    }
    FShown = AFile;
    if (const std::string title = TitleOf(AHtml); !title.empty())
        setWindowTitle(QString::fromStdString(title));
}

std::string TfrmOrvaneHome::Transformed(const fs::path& AXml, const fs::path& AXslt) {
    std::string error;
    std::string html = core::TZrFunctions::DoTransformText(AXml, AXslt, &error);
    if (!error.empty()) {
        Log(error);
        // Told without a loop of its own: the page goes on as for a day
        // without its files.
        core::ui::OpenBox(this, core::ui::BoxKind::Information, QString::fromUtf8("提示"),
                          QString::fromUtf8("转换数据更新格式发生错误，错误信息：\r") + QString::fromStdString(error),
                          QMessageBox::Ok, {});
    }
    return html;
}

void TfrmOrvaneHome::BuildPage() {
    FThread.check();
    const fs::path folder = DayFolder(FCurrentDate);
    const fs::path listXslt = OrvaneHtmlFile("list.xslt");
    std::error_code ec;
    if (fs::exists(folder / kListFile, ec)) {
        const std::string list = Transformed(folder / kListFile, listXslt);
        const std::string detail = Transformed(folder / kDetailFile, OrvaneHtmlFile("detail.xslt"));
        if (!list.empty()) {
            ShowFile(folder / kPageFile,
                     list + "<div id=dvDetail style=display:none>" + detail + "</div>" +
                         "<script language=javascript>document.getElementById(\"ifDetail\").innerHTML="
                         "document.getElementById(\"dvDetail\").innerHTML</script>" +
                         DateScript());
            return;
        }
        Log("the list of " + FCurrentDate + " does not transform");
    }
    ++FMisses;
    if (FMisses == 1)
        if (const std::int32_t before = DayBefore(FTradeDate.get(), research::OrvaneInt(FCurrentDate, 0))) {
            RunDay(std::to_string(before));
            return;
        }
    if (FMisses > 2)
        return;
    const std::string error = Transformed(OrvaneHtmlFile("error.xml"), listXslt);
    if (!error.empty())
        ShowFile(folder / "error.html", error + "<div id=dvDetail style=display:none></div>" + DateScript());
}

void ShowOrvaneHome(IZrContext* AContext) {
    // On the heap and without a loop of its own: it goes when it closes.
    auto* form = new TfrmOrvaneHome(AContext);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
}

}  // namespace research::ui
