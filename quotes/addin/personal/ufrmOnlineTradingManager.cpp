#include "quotes/addin/personal/ufrmOnlineTradingManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/contracts/IContext.h"
#include "core/functions/uZrFunctions.h"
#include "core/log/AppLogs.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "quotes/addin/personal/OnlineTradingProviders.h"
#include "quotes/addin/personal/PersonalUiHooks.h"

namespace quotes::addin::personal {
namespace {

namespace fs = std::filesystem;

const char* const kPrompt = "提示";
const char* const kChooseOne = "请选择一个服务提供商。";

QString onlineTradingManagerQ(const std::string& AText) { return QString::fromStdString(AText); }

bool isFile(const std::string& APath) {
    std::error_code ec;
    return !APath.empty() && fs::is_regular_file(APath, ec);
}

bool runEditDialog(QWidget* AOwner, const std::string& ACaption, std::string& AName, std::string& AExeFile) {
    auto* dialog = new TfrmAddTradingProvider(AOwner);
    dialog->setWindowTitle(onlineTradingManagerQ(ACaption));
    dialog->SetValues(AName, AExeFile);
    return core::ui::ExecAccepted(dialog, [&] {
        AName = dialog->FProviderName;
        AExeFile = dialog->FExeFileName;
    });
}

}  // namespace

TfrmAddTradingProvider::TfrmAddTradingProvider(QWidget* AOwner) : QDialog(AOwner) {
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("名称", this));
    edtProviderName = new QLineEdit(this);
    nameRow->addWidget(edtProviderName);
    layout->addLayout(nameRow);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("程序", this));
    edtFileName = new QLineEdit(this);
    fileRow->addWidget(edtFileName);
    auto* browse = new QPushButton("...", this);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("确定", this);
    auto* cancel = new QPushButton("放弃", this);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnBrowseClick(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnOKClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { core::Guarded(this, [this] { btnCancelClick(); }); });
}

void TfrmAddTradingProvider::SetValues(const std::string& AName, const std::string& AExeFile) {
    FThread.check();
    edtProviderName->setText(onlineTradingManagerQ(AName));
    edtFileName->setText(onlineTradingManagerQ(AExeFile));
}

void TfrmAddTradingProvider::btnBrowseClick() {
    const auto& choose = PersonalUiHooks().ChooseProgram;
    const std::string file = choose ? choose(this, edtFileName->text().toStdString()) : std::string();
    if (!file.empty())
        edtFileName->setText(onlineTradingManagerQ(file));
}

void TfrmAddTradingProvider::btnOKClick() {
    const std::string name = edtProviderName->text().trimmed().toStdString();
    const std::string file = edtFileName->text().trimmed().toStdString();
    if (name.empty()) {
        if (PersonalMessage(this, "名称不能为空，请重新输入。", "错误", TZrBoxKind::Error))
            edtProviderName->setFocus();
        return;
    }
    if (!isFile(file)) {
        if (PersonalMessage(this, "所选文件不存在，请重新选择。", "错误", TZrBoxKind::Error))
            edtFileName->setFocus();
        return;
    }
    FProviderName = name;
    FExeFileName = file;
    accept();
}

void TfrmAddTradingProvider::btnCancelClick() {
    FProviderName.clear();
    FExeFileName.clear();
    reject();
}

TfrmOnlineTradingManager::TfrmOnlineTradingManager(QWidget* AOwner, IZrContext* AContext)
    : QDialog(AOwner), EditProvider(&runEditDialog), StartProgram([](const std::string& AProgram, std::string& AError) {
          return core::StartTradingProgram(AProgram, {}, AError);
      }) {
    setWindowTitle("在线交易");
    FProviders = std::make_unique<TZrOnlineTradingProviders>(AContext ? AContext->GetUserID() : std::string());
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("请选择在线交易服务提供商", this));
    cklistProviders = new QListWidget(this);
    left->addWidget(cklistProviders);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    const std::pair<const char*, void (TfrmOnlineTradingManager::*)()> buttons[] = {
        {"增加服务商", &TfrmOnlineTradingManager::btnAddClick},
        {"编辑服务商", &TfrmOnlineTradingManager::btnEditClick},
        {"删除服务商", &TfrmOnlineTradingManager::btnDeleteClick},
        {"交易", &TfrmOnlineTradingManager::btnTradeClick},
        {"返回", &TfrmOnlineTradingManager::btnReturnClick},
    };
    for (const auto& [caption, handler] : buttons) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        right->addWidget(b);
        connect(b, &QPushButton::clicked, this,
                [this, h = handler] { core::Guarded(this, [this, h] { (this->*h)(); }); });
    }
    right->addStretch();
    layout->addLayout(right);
    connect(cklistProviders, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* AItem) { core::Guarded(this, [this, AItem] { ItemChanged(AItem); }); });
    FillList();
}

TfrmOnlineTradingManager::~TfrmOnlineTradingManager() = default;

void TfrmOnlineTradingManager::FillList() {
    FFilling = true;
    cklistProviders->clear();
    for (int i = 0; i < FProviders->GetCount(); ++i) {
        const TZrOnlineTradingProviderItem* item = FProviders->GetProvider(i);
        auto* line = new QListWidgetItem(onlineTradingManagerQ(item->FProviderName), cklistProviders);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(item->FIsDefault ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
}

void TfrmOnlineTradingManager::ItemChanged(QListWidgetItem* AItem) {
    if (FFilling)
        return;
    const int row = cklistProviders->row(AItem);
    FFilling = true;
    if (AItem->checkState() == Qt::Checked) {
        for (int i = 0; i < cklistProviders->count(); ++i)
            if (i != row)
                cklistProviders->item(i)->setCheckState(Qt::Unchecked);
        FProviders->SetDefault(row);
    } else {
        FProviders->SetDefault(-1);
    }
    FFilling = false;
}

int TfrmOnlineTradingManager::CheckedProvider() {
    for (int i = 0; i < cklistProviders->count(); ++i)
        if (cklistProviders->item(i)->checkState() == Qt::Checked) {
            FProviders->SetDefault(i);
            return i;
        }
    return -1;
}

void TfrmOnlineTradingManager::btnTradeClick() {
    const int index = CheckedProvider();
    TZrOnlineTradingProviderItem* item = FProviders->GetProvider(index);
    if (!item) {
        PersonalMessage(this, kChooseOne, kPrompt, TZrBoxKind::Warning);
        return;
    }
    if (!isFile(item->FExeFileName)) {
        PersonalMessage(this, "在线交易程序未找到，请重新设置。", kPrompt, TZrBoxKind::Warning);
        return;
    }
    std::string error;
    if (!StartProgram || !StartProgram(item->FExeFileName, error)) {
        PersonalMessage(this, "在线交易程序无法启动：" + error, kPrompt, TZrBoxKind::Warning);
        return;
    }
    accept();
}

void TfrmOnlineTradingManager::btnAddClick() {
    std::string name, file;
    if (!EditProvider || !EditProvider(this, "添加在线交易服务", name, file))
        return;
    FProviders->AddProvider(name, file, false);
    FillList();
}

void TfrmOnlineTradingManager::btnEditClick() {
    const int row = cklistProviders->currentRow();
    TZrOnlineTradingProviderItem* item = FProviders->GetProvider(row);
    if (!item) {
        PersonalMessage(this, kChooseOne, kPrompt, TZrBoxKind::Warning);
        return;
    }
    const std::string oldName = item->FProviderName;
    std::string name = oldName, file = item->FExeFileName;
    if (!EditProvider || !EditProvider(this, "修改在线交易服务", name, file))
        return;
    FProviders->UpdateProvider(oldName, name, file);
    FillList();
}

void TfrmOnlineTradingManager::btnDeleteClick() {
    const int row = cklistProviders->currentRow();
    const TZrOnlineTradingProviderItem* item = FProviders->GetProvider(row);
    if (!item) {
        PersonalMessage(this, kChooseOne, kPrompt, TZrBoxKind::Warning);
        return;
    }
    const std::string name = item->FProviderName;
    if (!PersonalMessage(this, "确定要删除[" + name + "]？", kPrompt, TZrBoxKind::Question))
        return;
    FProviders->RemoveProvider(name);
    FillList();
}

void TfrmOnlineTradingManager::btnReturnClick() { reject(); }

void TfrmOnlineTradingManager::done(int r) {
    try {
        FProviders->SaveProvidersList();
    } catch (const std::exception& e) {
        AppLog::TryLine(std::string("Trading providers could not be saved: ") + e.what());
        if (!PersonalMessage(this, std::string("在线交易服务商列表无法保存：") + e.what(), kPrompt,
                             TZrBoxKind::Warning))
            return;
    }
    QDialog::done(r);
}

}  // namespace quotes::addin::personal
