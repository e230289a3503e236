#include "shell/uMbMenus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/base/ZrBinarySerializer.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;
using platform::text::asciiEqualNoCase;

namespace {

// Deep enough for any menu bar; a deeper stream is damaged, and refusing it
// keeps the recursion bounded.
constexpr int kMaxMenuDepth = 32;

template <class T>
std::int32_t indexIn(const std::vector<std::unique_ptr<T>>& list, const T* p) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == p)
            return static_cast<std::int32_t>(i);
    return -1;
}

template <class T>
void insertAt(std::vector<std::unique_ptr<T>>& list, std::int32_t pos, std::unique_ptr<T> p) {
    if (!p)
        return;
    if (pos < 0)
        pos = 0;
    if (pos > static_cast<std::int32_t>(list.size()))
        pos = static_cast<std::int32_t>(list.size());
    list.insert(list.begin() + pos, std::move(p));
}

template <class T>
std::unique_ptr<T> takeAt(std::vector<std::unique_ptr<T>>& list, std::int32_t i) {
    if (i < 0 || i >= static_cast<std::int32_t>(list.size()))
        return nullptr;
    std::unique_ptr<T> p = std::move(list[static_cast<std::size_t>(i)]);
    list.erase(list.begin() + i);
    return p;
}

void writeNode(TZrMemoryStream& s, const TMbMenu& node) {
    TMbSerializer::WriteMenuItem(s, node.MenuItem());
    if (node.ToolCount() > 255 || node.SubMenuCount() > 255)
        throw EWriteError("a menu node holds more than 255 items");
    TZrBinarySerializer::WriteByte(s, static_cast<std::uint8_t>(node.ToolCount()));
    for (std::int32_t i = 0; i < node.ToolCount(); ++i)
        TMbSerializer::WriteToolItem(s, *node.GetTool(i));
    TZrBinarySerializer::WriteByte(s, static_cast<std::uint8_t>(node.SubMenuCount()));
    for (std::int32_t i = 0; i < node.SubMenuCount(); ++i)
        writeNode(s, *node.GetSubMenu(i));
}

std::unique_ptr<TMbMenu> readNode(TZrMemoryStream& s, int depth) {
    if (depth > kMaxMenuDepth)
        throw EReadError("menu stream nests too deep");
    auto node = std::make_unique<TMbMenu>(TMbSerializer::ReadMenuItem(s));
    const std::uint8_t tools = TZrBinarySerializer::ReadByte(s);
    for (int i = 0; i < tools; ++i)
        node->AddTool(std::make_unique<TMbToolItem>(TMbSerializer::ReadToolItem(s)));
    const std::uint8_t subs = TZrBinarySerializer::ReadByte(s);
    for (int i = 0; i < subs; ++i)
        node->AddSubMenu(readNode(s, depth + 1));
    return node;
}

}  // namespace

// --- captions ---------------------------------------------------------------------

std::string shell::MenuItemCaption(const TMbMenuItem& AItem, const std::string& ALocale) {
    const bool hasKey = AItem.FHotKey != ' ' && AItem.FHotKey != '\0';
    if (ALocale == "CHS") {
        if (!hasKey)
            return AItem.FNameCN;
        return AItem.FNameCN + "(&" + platform::text::cp936ToUtf8(std::string(1, AItem.FHotKey)) + ")";
    }
    std::string caption = AItem.FNameEN;
    if (!hasKey)
        return caption;
    const char key = platform::text::asciiUpper(AItem.FHotKey);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (platform::text::asciiUpper(caption[i]) == key) {
            caption.insert(i, 1, '&');
            break;
        }
    }
    return caption;
}

// --- TMbMenu ----------------------------------------------------------------------

TMbMenu::TMbMenu(TMbMenuItem AMenuItem) : FMenuItem(std::move(AMenuItem)) {}

TMbMenu::~TMbMenu() {
    ClearSubMenus();
    ClearTools();
}

void TMbMenu::AddSubMenu(std::unique_ptr<TMbMenu> AMenu) {
    if (AMenu)
        FSubMenus.push_back(std::move(AMenu));
}
void TMbMenu::InsertSubMenu(std::int32_t APos, std::unique_ptr<TMbMenu> AMenu) {
    insertAt(FSubMenus, APos, std::move(AMenu));
}
std::int32_t TMbMenu::IndexOf(const TMbMenu* AChildMenu) const { return indexIn(FSubMenus, AChildMenu); }
std::unique_ptr<TMbMenu> TMbMenu::RemoveSubMenu(const TMbMenu* AMenu) { return takeAt(FSubMenus, IndexOf(AMenu)); }
std::unique_ptr<TMbMenu> TMbMenu::RemoveSubMenuAt(std::int32_t AIndex) { return takeAt(FSubMenus, AIndex); }
TMbMenu* TMbMenu::GetSubMenu(std::int32_t Index) const {
    if (Index < 0 || Index >= SubMenuCount())
        return nullptr;
    return FSubMenus[static_cast<std::size_t>(Index)].get();
}
void TMbMenu::ClearSubMenus() {
    // Last first; each child frees its own subtree the same way.
    while (!FSubMenus.empty())
        FSubMenus.pop_back();
}

void TMbMenu::AddTool(std::unique_ptr<TMbToolItem> AToolItem) {
    if (AToolItem)
        FTools.push_back(std::move(AToolItem));
}
void TMbMenu::InsertTool(std::int32_t APos, std::unique_ptr<TMbToolItem> AToolItem) {
    insertAt(FTools, APos, std::move(AToolItem));
}
std::int32_t TMbMenu::IndexOfTool(const TMbToolItem* AToolItem) const { return indexIn(FTools, AToolItem); }
std::unique_ptr<TMbToolItem> TMbMenu::RemoveTool(const TMbToolItem* AToolItem) {
    return takeAt(FTools, IndexOfTool(AToolItem));
}
std::unique_ptr<TMbToolItem> TMbMenu::RemoveToolAt(std::int32_t AIndex) { return takeAt(FTools, AIndex); }
PMbToolItem TMbMenu::GetTool(std::int32_t Index) const {
    if (Index < 0 || Index >= ToolCount())
        return nullptr;
    return FTools[static_cast<std::size_t>(Index)].get();
}
void TMbMenu::ClearTools() {
    while (!FTools.empty())
        FTools.pop_back();
}

// --- TMbSerializer ------------------------------------------------------------------

TMbMenuFlag TMbSerializer::ReadFlag(TZrMemoryStream& AStream) {
    TMbMenuFlag flag{};
    AStream.Read(flag.data(), flag.size());
    return flag;
}

void TMbSerializer::WriteFlag(TZrMemoryStream& AStream, const TMbMenuFlag& AFlag) {
    AStream.Write(AFlag.data(), AFlag.size());
}

TMbMenuItem TMbSerializer::ReadMenuItem(TZrMemoryStream& AStream) {
    TMbMenuItem item;
    item.FID = TZrBinarySerializer::ReadInteger(AStream);
    item.FMenuType = static_cast<TMbMenuType>(TZrBinarySerializer::ReadByte(AStream));
    item.FActionType = static_cast<TMbActionType>(TZrBinarySerializer::ReadByte(AStream));
    item.FNameCN = TZrBinarySerializer::ReadString(AStream);
    item.FNameEN = TZrBinarySerializer::ReadString(AStream);
    item.FHotKey = static_cast<char>(TZrBinarySerializer::ReadByte(AStream));
    item.FIcon = TZrBinarySerializer::ReadString(AStream);
    return item;
}

void TMbSerializer::WriteMenuItem(TZrMemoryStream& AStream, const TMbMenuItem& AItem) {
    TZrBinarySerializer::WriteInteger(AStream, AItem.FID);
    TZrBinarySerializer::WriteByte(AStream, AItem.FMenuType);
    TZrBinarySerializer::WriteByte(AStream, AItem.FActionType);
    TZrBinarySerializer::WriteString(AStream, AItem.FNameCN);
    TZrBinarySerializer::WriteString(AStream, AItem.FNameEN);
    TZrBinarySerializer::WriteByte(AStream, static_cast<std::uint8_t>(AItem.FHotKey));
    TZrBinarySerializer::WriteString(AStream, AItem.FIcon);
}

TMbToolItem TMbSerializer::ReadToolItem(TZrMemoryStream& AStream) {
    TMbToolItem item;
    item.FID = TZrBinarySerializer::ReadInteger(AStream);
    item.FToolType = static_cast<TMbToolType>(TZrBinarySerializer::ReadByte(AStream));
    item.FNameCN = TZrBinarySerializer::ReadString(AStream);
    item.FNameEN = TZrBinarySerializer::ReadString(AStream);
    item.FIcon = TZrBinarySerializer::ReadString(AStream);
    item.FIsDown = TZrBinarySerializer::ReadBool(AStream);
    return item;
}

void TMbSerializer::WriteToolItem(TZrMemoryStream& AStream, const TMbToolItem& AItem) {
    TZrBinarySerializer::WriteInteger(AStream, AItem.FID);
    TZrBinarySerializer::WriteByte(AStream, AItem.FToolType);
    TZrBinarySerializer::WriteString(AStream, AItem.FNameCN);
    TZrBinarySerializer::WriteString(AStream, AItem.FNameEN);
    TZrBinarySerializer::WriteString(AStream, AItem.FIcon);
    TZrBinarySerializer::WriteBool(AStream, AItem.FIsDown);
}

TMbMenuFlag TMbSerializer::StringToMenuFlag(const std::string& AValue) {
    TMbMenuFlag flag{};
    const std::string ansi = platform::text::utf8ToCp936(platform::text::truncateCp936(AValue, flag.size()));
    std::copy(ansi.begin(), ansi.end(), flag.begin());
    return flag;
}

// --- key --------------------------------------------------------------------------

shell::TMbMenuKey shell::DefaultMenuFileKey() {
    static constexpr char kKey[] = "ZelmMenuBuilder1";
    TMbMenuKey key{};
    std::copy(kKey, kKey + key.size(), key.begin());
    return key;
}

std::optional<shell::TMbMenuKey> shell::ParseMenuFileKey(std::string_view AHex) {
    TMbMenuKey key{};
    if (AHex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int hi = platform::text::hexDigitValue(AHex[2 * i]), lo = platform::text::hexDigitValue(AHex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return key;
}

shell::TMbMenuKey shell::MenuFileKeySetting() {
    platform::IniFile ini(tools::ResolveEtcFile("global.ini"));
    if (auto key = ParseMenuFileKey(ini.readString("MENU", "FileKey", "")))
        return *key;
    return DefaultMenuFileKey();
}

// --- files ------------------------------------------------------------------------

std::string shell::WriteMenuStream(const std::string& ARole, const TMbMenu& ARoot, std::uint8_t AVersion) {
    TZrMemoryStream s;
    TMbSerializer::WriteFlag(s, TMbSerializer::StringToMenuFlag(ARole));
    TZrBinarySerializer::WriteByte(s, AVersion);
    writeNode(s, ARoot);
    return s.Bytes();
}

std::string shell::EncodeMenuFile(const std::string& AStream, const TMbMenuKey& AKey) {
    std::string out;
    tools::RijndaelEncodeStreamWithKey(AStream, out, std::span<const std::uint8_t, 16>(AKey));
    return out;
}

TMbMenuReader::TMbMenuReader(std::string AID, std::string AFileName, shell::TMbMenuKey AKey)
    : FID(std::move(AID)), FFileName(std::move(AFileName)), FKey(AKey) {}

std::unique_ptr<TMbMenu> TMbMenuReader::Read() const {
    std::error_code ec;
    if (!fs::is_regular_file(FFileName, ec))
        return nullptr;
    std::ifstream in(FFileName, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty())
        return nullptr;
    std::string plain;
    if (!tools::RijndaelDecodeStreamWithKey(file, plain, std::span<const std::uint8_t, 16>(FKey)))
        throw EReadError("menu file cannot be deciphered: " + FFileName);
    return shell::ReadMenuStream(std::move(plain), FID);
}

std::unique_ptr<TMbMenu> shell::ReadMenuStream(std::string AStream, const std::string& ARole) {
    if (AStream.empty())
        return nullptr;
    TZrMemoryStream s(std::move(AStream));
    const TMbMenuFlag flag = TMbSerializer::ReadFlag(s);
    const std::string role =
        platform::text::cp936ToUtf8(std::string(flag.data(), std::find(flag.begin(), flag.end(), '\0')));
    const std::uint8_t version = TZrBinarySerializer::ReadByte(s);
    if (!asciiEqualNoCase(role, ARole))
        throw Exception("配置文件不匹配！");
    if (version != 1)
        throw Exception("菜单构造器版本不一致！");
    std::unique_ptr<TMbMenu> root = readNode(s, 0);
    if (s.Position() != s.Size())
        throw EReadError("menu stream has bytes after its menu tree");
    return root;
}
