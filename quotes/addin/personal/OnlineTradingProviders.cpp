#include "quotes/addin/personal/OnlineTradingProviders.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>
#include <thread>

#include "core/log/AppLogs.h"
#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

namespace quotes::addin::personal {
namespace {

namespace fs = std::filesystem;

// A providers list is a few lines; anything larger is not one.
constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;

void logLine(const std::string& AText) {
    try {
        AppLog::AppLine(AText);
    } catch (const std::exception&) {
        // The log is best effort here: the list works on without it.
    }
}

}  // namespace

TZrOnlineTradingProviders::TZrOnlineTradingProviders(std::string AUserID) : FUserID(std::move(AUserID)) {
    LoadProvidersList();
}

fs::path TZrOnlineTradingProviders::SystemListPath() {
    // The list names programs to start: a file the quote server pushed never
    // counts, only the user's etc copy or the installation's.
    return platform::paths::findTrustedEtcFile("trading/providers.xml")
        .value_or(platform::paths::etcDir() / "trading" / "providers.xml");
}

fs::path TZrOnlineTradingProviders::UserListPath(const std::string& AUserID) {
    return fs::path(tools::GetUserPath(AUserID)) / "trading" / "providers.xml";
}

void TZrOnlineTradingProviders::LoadProvidersList() {
    FProviders.clear();
    LoadFile(SystemListPath(), true);
    LoadFile(UserListPath(FUserID), false);
}

void TZrOnlineTradingProviders::LoadFile(const fs::path& AFile, bool AIsSystem) {
    std::error_code ec;
    if (!fs::is_regular_file(AFile, ec))
        return;
    const std::optional<std::string> bytes = platform::file::readFile(AFile, kMaxListBytes);
    pugi::xml_document doc;
    std::string error;
    if (!bytes || !core::loadXmlText(doc, *bytes, &error)) {
        if (error.empty())
            error = "unreadable or larger than " + std::to_string(kMaxListBytes) + " bytes";
        // The installation's list is shared and read-only: it stays as it is.
        // The user's is kept aside for a look instead of being deleted.
        std::string what = "Trading providers: " + AFile.string() + " skipped (" + error + ")";
        if (!AIsSystem) {
            fs::path aside = AFile;
            aside += ".bad";
            fs::rename(AFile, aside, ec);
            what += ec ? "; it could not be renamed aside: " + ec.message() : "; renamed to " + aside.string();
        }
        logLine(what);
        return;
    }
    const pugi::xml_node list = doc.child("Zelm.NET").child("tradingProviders");
    for (pugi::xml_node node : list.children("provider")) {
        const std::string name = core::GetXmlAttrText(node, "providerName");
        std::string exe = core::GetXmlAttrText(node, "exeFile");
        if (name.empty() || exe.empty())
            continue;
        if (AIsSystem) {
            const fs::path rel = platform::paths::fromWindowsPath(exe);
            exe = rel.is_absolute() ? rel.string() : (platform::paths::binDir() / rel).lexically_normal().string();
        }
        const bool isDefault = platform::text::asciiEqualNoCase(core::GetXmlAttrText(node, "isDefault"), "true");
        AddProvider(name, exe, isDefault);
    }
}

void TZrOnlineTradingProviders::SaveProvidersList() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "gb2312";
    pugi::xml_node list = doc.append_child("Zelm.NET").append_child("tradingProviders");
    for (const TZrOnlineTradingProviderItem& item : FProviders) {
        pugi::xml_node node = list.append_child("provider");
        node.append_attribute("providerName") = item.FProviderName.c_str();
        node.append_attribute("exeFile") = item.FExeFileName.c_str();
        if (item.FIsDefault)
            node.append_attribute("isDefault") = "true";
    }
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
    const fs::path file = UserListPath(FUserID);
    fs::create_directories(file.parent_path());
    std::error_code ec;
    if (fs::exists(file, ec))  // a read-only file is made writable first
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
    const std::string bytes = platform::text::utf8ToCp936(text.str());
    platform::file::writeFileAtomic(file, {bytes});
}

void TZrOnlineTradingProviders::AddProvider(const std::string& AProviderName, const std::string& AExeFileName,
                                            bool AIsDefault) {
    if (GetProviderByName(AProviderName))
        return;
    FProviders.push_back({AExeFileName, AProviderName, AIsDefault});
}

void TZrOnlineTradingProviders::UpdateProvider(const std::string& AOldProviderName, const std::string& AProviderName,
                                               const std::string& AExeFileName) {
    if (TZrOnlineTradingProviderItem* item = GetProviderByName(AOldProviderName)) {
        item->FProviderName = AProviderName;
        item->FExeFileName = AExeFileName;
    }
}

void TZrOnlineTradingProviders::RemoveProvider(const std::string& AProviderName) {
    for (auto it = FProviders.begin(); it != FProviders.end(); ++it)
        if (it->FProviderName == AProviderName) {
            FProviders.erase(it);
            return;
        }
}

TZrOnlineTradingProviderItem* TZrOnlineTradingProviders::GetProvider(int AIndex) {
    if (AIndex < 0 || AIndex >= GetCount())
        return nullptr;
    return &FProviders[static_cast<std::size_t>(AIndex)];
}

TZrOnlineTradingProviderItem* TZrOnlineTradingProviders::GetProviderByName(const std::string& AName) {
    for (TZrOnlineTradingProviderItem& item : FProviders)
        if (item.FProviderName == AName)
            return &item;
    return nullptr;
}

void TZrOnlineTradingProviders::SetDefault(int AIndex) {
    for (int i = 0; i < GetCount(); ++i)
        FProviders[static_cast<std::size_t>(i)].FIsDefault = i == AIndex;
}

}  // namespace quotes::addin::personal
