#include "screener/pages/FuncUsage.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <future>
#include <system_error>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/ui/ModalSteps.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/http/Http.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::pages {

using namespace secquery;

namespace {

QString funcUsageQ(const std::string& AText) { return QString::fromUtf8(AText.data(), static_cast<int>(AText.size())); }

// The module keeps one dialog at a time.
QPointer<TfrmFuncUsage> gUsageForm;

TfrmFuncUsage& UsageForm() {
    if (!gUsageForm)
        gUsageForm = new TfrmFuncUsage;
    return *gUsageForm;
}

void FreeUsageForm() {
    delete gUsageForm.data();
    gUsageForm = nullptr;
}

void ShowModal(TfrmFuncUsage& AForm, const TFuncUsageInspect& AInspect) {
    if (AInspect)
        QTimer::singleShot(0, &AForm, [&AForm, AInspect] { AInspect(AForm); });
    core::ui::ExecWatched(&AForm, true);
}

std::string TopicServerAddress() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    IZrContext* context = addIn ? addIn->Context() : nullptr;
    const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
    const TZrServerItem* server = session ? session->GetServerByAlias("topicserver") : nullptr;
    return server ? server->FServerAddress : std::string();
}

// All text below a node, as the document reader's text of an element reads;
// walked without recursion, however deep the server nested it.
std::string NodeText(pugi::xml_node ANode) {
    std::string text;
    for (pugi::xml_node n = ANode.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != ANode && !n.next_sibling())
            n = n.parent();
        n = n && n != ANode ? n.next_sibling() : pugi::xml_node();
    }
    return text;
}

// Downloads and unpacks the usage document into the file; false on any failure.
bool FetchUsage(const std::string& AUrl, const std::filesystem::path& AFile, const TFuncUsageSettings& ASettings) {
    platform::http::Request request;
    request.url = AUrl;
    request.connectTimeout = ASettings.ConnectTimeout;
    request.idleTimeout = ASettings.TotalTimeout;
    request.totalTimeout = ASettings.TotalTimeout;
    request.maxBodyBytes = ASettings.MaxDownloadBytes;
    // Off the UI thread; the dialog waits for it, keeping the window painted but taking no input.
    std::future<platform::http::Response> pending =
        std::async(std::launch::async, [request] { return platform::http::perform(request); });
    while (pending.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const platform::http::Response response = pending.get();
    if (!response.completed() || response.status != 200)
        return false;
    std::string document;
    if (!tools::UnZipToStream(response.body, document, nullptr, ASettings.MaxUnzippedBytes))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(AFile.parent_path(), ec);
    // Written aside and renamed, so a broken write never leaves a file that later requests trust.
    const std::filesystem::path part = AFile.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(document.data(), static_cast<std::streamsize>(document.size()));
        if (!out)
            return false;
    }
    std::filesystem::rename(part, AFile, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

TfrmFuncUsage::TfrmFuncUsage(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QString::fromUtf8("指标帮助"));
    resize(394, 446);
    QFont font(QString::fromUtf8("宋体"));
    font.setPixelSize(12);
    setFont(font);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 0);
    pcUsage = new QTabWidget(this);
    memUsage = new QPlainTextEdit;
    memUsage->setObjectName("memUsage");
    memUsage->setReadOnly(true);
    memUsage->setFrameShape(QFrame::NoFrame);
    memUsage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memUsage->setFocusPolicy(Qt::NoFocus);
    QPalette tip = memUsage->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    memUsage->setPalette(tip);
    memUsage->viewport()->installEventFilter(this);
    memUsage->viewport()->setMouseTracking(true);
    pcUsage->addTab(memUsage, QString());
    column->addWidget(pcUsage, 1);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(34);
    auto* row = new QHBoxLayout(bar);
    row->addStretch(1);
    auto* btnClose = new QPushButton(QString::fromUtf8("关闭"), bar);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);
    row->addWidget(btnClose);
    column->addWidget(bar);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmFuncUsage::SetTabCaption(const std::string& ACaption) {
    FThread.check();
    pcUsage->setTabText(0, funcUsageQ(ACaption));
}

void TfrmFuncUsage::SetLines(const std::vector<std::string>& ALines) {
    FThread.check();
    memUsage->clear();
    QString text;
    for (std::size_t i = 0; i < ALines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += funcUsageQ(ALines[i]);
    }
    memUsage->setPlainText(text);
}

void TfrmFuncUsage::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    memUsage->clearFocus();
}

bool TfrmFuncUsage::eventFilter(QObject* AObject, QEvent* AEvent) {
    // The text never shows a caret.
    if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseMove)
        memUsage->clearFocus();
    return QDialog::eventFilter(AObject, AEvent);
}

std::string FuncUsageQuery(const TQEFunctionDefine& ADefine) {
    const TQEFuncDisplays screener = FuncDisplayBit(qeStock) | FuncDisplayBit(dbStock) | FuncDisplayBit(dbHStock) |
                                     FuncDisplayBit(qeFund) | FuncDisplayBit(dbFund) | FuncDisplayBit(qeBond) |
                                     FuncDisplayBit(dbBond);
    const TQEFuncDisplays sheet = FuncDisplayBit(dbExcel) | FuncDisplayBit(dbNExcel);
    std::string query;
    if (ADefine.FuncDisplays & screener)
        query = "funcname=QeScriptHelp&name=";
    else if (ADefine.FuncDisplays & sheet)
        query = "funcname=ExcelScriptHelp&name=";
    else
        query = "funcname=SectorScriptHelp&name=";
    // Encoded, so a catalogue name cannot add or split query parameters.
    return query + platform::http::percentEncode(ADefine.Name());
}

std::filesystem::path FuncUsageFile(const std::filesystem::path& AHelpPath, const std::string& AName) {
    // A name is one plain file name in the help folder: no separators, no
    // control characters, never "." or "..".
    std::string safe;
    for (char c : AName) {
        const auto u = static_cast<unsigned char>(c);
        safe += (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) ? '_' : c;
    }
    if (safe.empty() || safe.find_first_not_of('.') == std::string::npos)
        safe = "_" + safe;
    return AHelpPath / (safe + ".xml");
}

std::vector<std::string> FuncUsageLines(pugi::xml_node AEntry, const TQEFunctionDefine& ADefine) {
    std::vector<std::string> lines;
    if (!AEntry)
        return lines;
    lines.emplace_back();
    bool first = true;
    for (pugi::xml_node section = AEntry.first_child(); section; section = section.next_sibling()) {
        if (section.type() != pugi::node_element)
            continue;
        lines.push_back(std::string("【") + section.name() + "】");
        std::string body = "    ";
        for (char c : NodeText(section)) {
            body += c;
            if (c == '\n')
                body += "    ";
        }
        lines.push_back(body);
        if (first)
            lines.emplace_back();
        first = false;
    }
    lines.push_back("【单位】");
    lines.push_back(ADefine.ResultUnit.empty() ? "    -" : "    " + ADefine.ResultUnit);
    lines.push_back("【精度】");
    lines.push_back(ADefine.DisplayFormat.empty() ? "    0.0000" : "    " + ADefine.DisplayFormat);
    return lines;
}

bool ShowFunctionUsage(const TQEFunctionDefine& ADefine, const TFuncUsageSettings& ASettings,
                       const TFuncUsageInspect& AInspect) {
    bool shown = false;
    try {
        const std::filesystem::path help =
            ASettings.HelpPath.empty() ? std::filesystem::path(tools::GetHelpPath()) : ASettings.HelpPath;
        const std::filesystem::path file = FuncUsageFile(help, ADefine.Name());
        UsageForm();
        if (!std::filesystem::exists(file)) {
            const std::string address = TopicServerAddress();
            if (!address.empty())
                FetchUsage("http://" + address + "/TopicSurvey/TopicSurveyZip.aspx?" + FuncUsageQuery(ADefine), file,
                           ASettings);
        }
        pugi::xml_document doc;
        if (std::filesystem::exists(file) && core::loadXmlFile(doc, file)) {
            TfrmFuncUsage& form = UsageForm();
            form.SetTabCaption(ADefine.DisplayName);
            form.SetLines(FuncUsageLines(doc.document_element().first_child(), ADefine));
            shown = true;
            ShowModal(form, AInspect);
        }
    } catch (const std::exception&) {
        shown = false;  // the page ignores a usage text it cannot have
    }
    FreeUsageForm();
    return shown;
}

bool ShowPlanDescription(const TQEPlan& APlan, const TFuncUsageInspect& AInspect) {
    TfrmFuncUsage& form = UsageForm();
    form.setWindowTitle(QString::fromUtf8("方案说明"));
    form.SetTabCaption(APlan.Name);
    std::vector<std::string> lines{std::string()};
    std::string line;
    for (char c : APlan.HelpText) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    form.SetLines(lines);
    ShowModal(form, AInspect);
    FreeUsageForm();
    return true;
}

}  // namespace screener::pages
