#include "shell/ui/ufrmNimraStatus.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/contracts/ICache.h"
#include "core/ui/OutsideText.h"
#include "core/ui/ZrQtBoundary.h"

namespace {

QString nimraStatusU8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void setLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
    memo->clear();
    for (const std::string& l : lines)
        memo->appendPlainText(nimraStatusU8(l));
}

}  // namespace

TfrmNimraStatus::TfrmNimraStatus(platform::MsgTarget::Handle AMainThread, QWidget* AParent)
    : QWidget(AParent, Qt::Window), FModel(std::move(AMainThread)) {
    setWindowTitle(QString::fromUtf8("Nimra信息"));
    auto* root = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    root->addWidget(PageControl);

    auto* info = new QWidget(PageControl);
    auto* infoLayout = new QVBoxLayout(info);
    auto* connectBox = new QGroupBox(QString::fromUtf8("连接"), info);
    auto* connectLayout = new QVBoxLayout(connectBox);
    lblConnectInfo = new QLabel(QStringLiteral("Connected: True"), connectBox);
    mmoConnectInfo = new QPlainTextEdit(connectBox);
    mmoConnectInfo->setReadOnly(true);
    connectLayout->addWidget(lblConnectInfo);
    connectLayout->addWidget(mmoConnectInfo);
    auto* countBox = new QGroupBox(QString::fromUtf8("计数"), info);
    auto* grid = new QGridLayout(countBox);
    const char* names[] = {"OnConnect:",         "OnDisConnect:",       "OnSocketError:",
                           "OnAutoReConnected:", "OnSubInfoAvailable:", "OnAutoReConnectFailed:"};
    QLabel** counters[] = {&lblOnConnectConut,         &lblOnDisConnectCount,  &lblOnSocketErrorCount,
                           &lblOnAutoReConnectedCount, &lblOnSubInfoAvailable, &lblOnAutoReConnectFailedCount};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), countBox), i, 0);
        *counters[i] = new QLabel(QStringLiteral("0"), countBox);
        grid->addWidget(*counters[i], i, 1);
    }
    infoLayout->addWidget(connectBox);
    infoLayout->addWidget(countBox);
    PageControl->addTab(info, QString::fromUtf8("基本信息"));

    auto* subs = new QWidget(PageControl);
    auto* subsLayout = new QVBoxLayout(subs);
    mmoSubscribe = new QPlainTextEdit(subs);
    mmoSubscribe->setReadOnly(true);
    btnRefresh = new QPushButton(QString::fromUtf8("刷新"), subs);
    subsLayout->addWidget(mmoSubscribe);
    subsLayout->addWidget(btnRefresh);
    PageControl->addTab(subs, QString::fromUtf8("订阅信息"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    Button1 = new QPushButton(QString::fromUtf8("关闭"), this);
    buttons->addWidget(Button1);
    root->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { Button1Click(); }); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnRefreshClick(); }); });
    FModel.SetOnChanged([this] { UpdateCounters(); });
}

TfrmNimraStatus::~TfrmNimraStatus() {
    FThread.check();
    FModel.SetOnChanged(nullptr);
    Detach();
}

void TfrmNimraStatus::Attach() {
    FThread.check();
    if (!FContext)
        return;
    ZrPtr<IZrCache> cache = FContext->GetCache();
    FModel.Attach(cache.get());
}

void TfrmNimraStatus::Detach() {
    FThread.check();
    if (FContext)
        FModel.Detach();
}

ZrPtr<IBaseNimraClient> TfrmNimraStatus::Client() const {
    if (!FContext)
        return nullptr;
    ZrPtr<IZrCache> cache = FContext->GetCache();
    return zrCacheGet<IBaseNimraClient>(cache.get(), "INimraClient");
}

void TfrmNimraStatus::UpdateCounters() {
    core::ui::SetOutsideText(lblConnectInfo, nimraStatusU8(FModel.ConnectInfoText()));
    const std::pair<QLabel*, TZrNimraEventFlag> rows[] = {
        {lblOnConnectConut, sefOnConnect},
        {lblOnDisConnectCount, sefOnDisConnect},
        {lblOnSocketErrorCount, sefOnSocketError},
        {lblOnAutoReConnectedCount, sefOnAutoReConnected},
        {lblOnAutoReConnectFailedCount, sefOnAutoReConnectFailed},
        {lblOnSubInfoAvailable, sefOnSubInfoAvailable},
    };
    for (const auto& [label, flag] : rows)
        label->setText(QString::number(FModel.Count(flag)));
}

void TfrmNimraStatus::FillConnection() {
    ZrPtr<IBaseNimraClient> client = Client();
    setLines(mmoConnectInfo, NimraConnectionLines(client.get()));
}

void TfrmNimraStatus::FillSubscriptions() {
    ZrPtr<IBaseNimraClient> client = Client();
    setLines(mmoSubscribe, NimraSubscriptionLines(client.get()));
}

void TfrmNimraStatus::FormShow() {
    FThread.check();
    FillSubscriptions();
    FillConnection();
}

void TfrmNimraStatus::showEvent(QShowEvent* AEvent) {
    QWidget::showEvent(AEvent);
    core::Guarded(this, [this] { FormShow(); });
}
