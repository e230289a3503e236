#include "screener/SecQuery/QEFunctionManager.h"

#include <ctime>
#include <functional>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "screener/SecQuery/QELookupTables.h"
#include "screener/SecQuery/QEShared.h"

namespace screener::secquery {

namespace {

// Far above any catalogue; a larger file is no cache of ours.
constexpr std::size_t kMaxBinFileBytes = 256u << 20;
constexpr std::string_view kUserFileRel = "EquityQuery/funcDefine_user.xml";

std::filesystem::path UserFileOfContext() {
    const ZrPtr<TZrUserAddInBase> addIn = GetDataCubeAddIn();
    if (!addIn || !addIn->GetContext())
        return {};
    return std::filesystem::path(tools::GetUserPath(addIn->GetContext()->GetUserID())) / kUserFileRel;
}

}  // namespace

TQECatalogueFiles TQEFunctionManager::InstalledFiles(std::string_view ABinName, std::string_view AXmlName,
                                                     bool AWithUser) {
    TQECatalogueFiles files;
    files.BinFile = ScreenerEtcFile(ABinName);
    files.XmlFile = ScreenerEtcFile(AXmlName);
    if (AWithUser)
        files.UserFile = UserFileOfContext();
    return files;
}

TQEFunctionManager::TQEFunctionManager()
    : files_(InstalledFiles("FuncDefine.dat", "EquityQuery/funcDefine.xml", true)) {
    LoadCatalogue(true);
}

TQEFunctionManager::TQEFunctionManager(TQECatalogueFiles AFiles) : files_(std::move(AFiles)) { LoadCatalogue(true); }

TQEFunctionManager::TQEFunctionManager(NoLoad, TQECatalogueFiles AFiles) : files_(std::move(AFiles)) {}

TQEFunctionManager* TQEFunctionManager::CreateInstance() {
    return TZrSingletonFactory::CreateInstance<TQEFunctionManager>();
}

std::filesystem::path TQEFunctionManager::GetBinDataFileName() const { return files_.BinFile; }

void TQEFunctionManager::Load() { LoadCatalogue(true); }

void TQEFunctionManager::LoadCatalogue(bool AWithUser) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    userGroup_ = nullptr;
    table_.Clear();
    root_->Clear();
    std::error_code ec;
    if (!files_.BinFile.empty() && std::filesystem::exists(files_.BinFile, ec))
        LoadBin(*root_, files_.BinFile);
    else
        root_->LoadFromFile(files_.XmlFile);
    if (AWithUser && !files_.UserFile.empty() && std::filesystem::exists(files_.UserFile, ec)) {
        if (TQEFunctionDefine* group = CreateUserGroup())
            group->LoadFromFile(files_.UserFile);
    }
    LoadFunctionTable();
}

void TQEFunctionManager::LoadFunctionTable() {
    table_.Clear();
    const std::function<void(TQEFunctionDefine&)> walk = [&](TQEFunctionDefine& ADefine) {
        if (!ADefine.IsGroup && !ADefine.IsLink) {
            const std::string key = ADefine.Name() + ADefine.reFunc;
            if (table_.Exists(key))
                throw Exception("配置文件指标名称重复:" + key);
            auto item = std::make_unique<TQEFunctionTableItem>();
            item->Name = key;
            item->FunctionDefine = &ADefine;
            table_.Add(std::move(item));
        }
        for (std::int32_t i = 0; i < ADefine.Count(); ++i)
            walk(ADefine[i]);
    };
    walk(*root_);
}

void TQEFunctionManager::LoadBin(TQEFunctionDefine& ADefine, const std::filesystem::path& AFile) {
    std::error_code ec;
    if (!std::filesystem::exists(AFile, ec))
        return;
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxBinFileBytes);
    if (!bytes)
        throw EReadError("Cannot read " + AFile.string());
    TQEFunctionDefineReader(*bytes).ReadFunctionDefine(ADefine);
}

void TQEFunctionManager::SaveBin(TQEFunctionDefine& ADefine, const std::filesystem::path& AFile) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    platform::file::writeFileAtomic(AFile, {TQEFunctionDefineWriter().WriteFunctionDefine(ADefine)});
}

TQEFunctionDefine* TQEFunctionManager::GetFunctionDefine(std::string_view AName, bool ACheck) const {
    if (auto* item = static_cast<TQEFunctionTableItem*>(table_.Find(AName)))
        return item->FunctionDefine;
    if (ACheck)
        throw Exception("FunctionTableItem is null - " + std::string(AName));
    return nullptr;
}

TQEFunctionDefine* TQEFunctionManager::CreateUserGroup() {
    if (userGroup_)
        return userGroup_;
    TQEFunctionDefine* holder = root_->FindGroup("Zelm函数库");
    if (!holder)
        return nullptr;
    TQEFunctionDefine& group = holder->AddFirst();
    group.IsGroup = true;
    group.SetName("MyFunctionDefine");
    group.DisplayName = "我的指标";
    group.Expand = true;
    userGroup_ = &group;
    LoadFunctionTable();
    return userGroup_;
}

TQEFunctionDefine* TQEFunctionManager::NewUserFunctionDefine(TQEFuncDisplays AFuncDisplays) {
    TQEFunctionDefine* group = CreateUserGroup();
    if (!group)
        return nullptr;
    TQEFunctionDefine& define = group->Add();
    define.IsGroup = false;
    define.Enabled = true;
    define.Visible = true;
    define.SetName("_USERDEFINEDFUNCTION_" + core::format::FormatDateTime("yyyymmdd_hhnnss", ScreenerNow()));
    define.DisplayName = "我的指标*";
    define.ResultType = ftFloat;
    define.ScriptType = stScript;
    define.FuncDisplays = AFuncDisplays;
    LoadFunctionTable();
    return &define;
}

void TQEFunctionManager::DeleteUserFunctionDefine(TQEFunctionDefine* ADefine) {
    if (!ADefine || !ADefine->Parent())
        return;
    ADefine->Parent()->Remove(ADefine);
    LoadFunctionTable();
    SaveUserFunctionDefine();
}

void TQEFunctionManager::SaveUserFunctionDefine() {
    if (files_.UserFile.empty())
        return;
    std::filesystem::create_directories(files_.UserFile.parent_path());
    if (userGroup_)
        userGroup_->SaveToFile(files_.UserFile);
}

TQESectorFunctionManager::TQESectorFunctionManager()
    : TQEFunctionManager(NoLoad{}, InstalledFiles("SectorDefine.dat", "EquityQuery/SectorDefine.xml", false)) {
    LoadCatalogue(false);
}

TQESectorFunctionManager::TQESectorFunctionManager(TQECatalogueFiles AFiles)
    : TQEFunctionManager(NoLoad{}, std::move(AFiles)) {
    LoadCatalogue(false);
}

TQESectorFunctionManager* TQESectorFunctionManager::CreateInstance() {
    return TZrSingletonFactory::CreateInstance<TQESectorFunctionManager>();
}

std::filesystem::path TQESectorFunctionManager::GetBinDataFileName() const { return Files().BinFile; }

void TQESectorFunctionManager::Load() { LoadCatalogue(false); }

}  // namespace screener::secquery
