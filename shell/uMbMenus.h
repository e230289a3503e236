#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/IPage.h"

class TZrMemoryStream;

enum TMbMenuType : std::uint8_t { mtMenuItem, mtSeperator };
enum TMbActionType : std::uint8_t { atLink, atCommand };

struct TMbMenuItem {
    std::int32_t FID = 0;
    TMbMenuType FMenuType = mtMenuItem;
    TMbActionType FActionType = atCommand;
    std::string FNameCN;
    std::string FNameEN;
    char FHotKey = ' ';  // blank: no access key
    std::string FIcon;   // relative to the resource folder
};

namespace shell {

// Whether the item runs a command (its id) when chosen.
inline bool MenuItemRunsCommand(const TMbMenuItem& AItem) {
    return AItem.FMenuType == mtMenuItem && AItem.FActionType == atCommand && AItem.FID > 0;
}
// The caption under the locale, with its access key marked.
std::string MenuItemCaption(const TMbMenuItem& AItem, const std::string& ALocale);

}  // namespace shell

// One node of the menu tree; it owns its sub menus and tool items.
class TMbMenu {
public:
    explicit TMbMenu(TMbMenuItem AMenuItem = {});
    ~TMbMenu();
    TMbMenu(const TMbMenu&) = delete;
    TMbMenu& operator=(const TMbMenu&) = delete;

    TMbMenuItem& MenuItem() { return FMenuItem; }
    const TMbMenuItem& MenuItem() const { return FMenuItem; }

    void AddSubMenu(std::unique_ptr<TMbMenu> AMenu);
    void InsertSubMenu(std::int32_t APos, std::unique_ptr<TMbMenu> AMenu);
    std::int32_t IndexOf(const TMbMenu* AChildMenu) const;
    // Hands the node back to the caller; null when it is not a child.
    std::unique_ptr<TMbMenu> RemoveSubMenu(const TMbMenu* AMenu);
    std::unique_ptr<TMbMenu> RemoveSubMenuAt(std::int32_t AIndex);
    TMbMenu* GetSubMenu(std::int32_t Index) const;
    std::int32_t SubMenuCount() const { return static_cast<std::int32_t>(FSubMenus.size()); }
    void ClearSubMenus();

    void AddTool(std::unique_ptr<TMbToolItem> AToolItem);
    void InsertTool(std::int32_t APos, std::unique_ptr<TMbToolItem> AToolItem);
    std::int32_t IndexOfTool(const TMbToolItem* AToolItem) const;
    std::unique_ptr<TMbToolItem> RemoveTool(const TMbToolItem* AToolItem);
    std::unique_ptr<TMbToolItem> RemoveToolAt(std::int32_t AIndex);
    PMbToolItem GetTool(std::int32_t Index) const;
    std::int32_t ToolCount() const { return static_cast<std::int32_t>(FTools.size()); }
    void ClearTools();

private:
    TMbMenuItem FMenuItem;
    std::vector<std::unique_ptr<TMbMenu>> FSubMenus;
    std::vector<std::unique_ptr<TMbToolItem>> FTools;
};

// The 16-byte role flag at the head of a menu stream.
using TMbMenuFlag = std::array<char, 16>;

// Reading and writing the records of a (deciphered) menu stream. Reads past
// the end raise EReadError.
class TMbSerializer {
public:
    static TMbMenuFlag ReadFlag(TZrMemoryStream& AStream);
    static void WriteFlag(TZrMemoryStream& AStream, const TMbMenuFlag& AFlag);
    static TMbMenuItem ReadMenuItem(TZrMemoryStream& AStream);
    static void WriteMenuItem(TZrMemoryStream& AStream, const TMbMenuItem& AItem);
    static TMbToolItem ReadToolItem(TZrMemoryStream& AStream);
    static void WriteToolItem(TZrMemoryStream& AStream, const TMbToolItem& AItem);
    // The text in code page 936, cut to 16 bytes, zero-padded.
    static TMbMenuFlag StringToMenuFlag(const std::string& AValue);
};

namespace shell {

// The key of the enciphered menu files. It obscures the files; it protects
// nothing. A setting whose default is the key the stored files were made with.
using TMbMenuKey = std::array<std::uint8_t, 16>;
TMbMenuKey DefaultMenuFileKey();
// 32 hex digits; nothing for any other text.
std::optional<TMbMenuKey> ParseMenuFileKey(std::string_view AHex);
// The key of the "FileKey" setting in section "MENU" of global.ini, else
// the default.
TMbMenuKey MenuFileKeySetting();

// The deciphered stream of a menu tree: flag, version 1, the nodes.
std::string WriteMenuStream(const std::string& ARole, const TMbMenu& ARoot, std::uint8_t AVersion = 1);
// A menu file as the reader reads it: the stream enciphered with the key.
std::string EncodeMenuFile(const std::string& AStream, const TMbMenuKey& AKey);

// Parses a deciphered menu stream made for the role (case ignored); null
// for an empty stream. Raises as TMbMenuReader::Read does.
std::unique_ptr<TMbMenu> ReadMenuStream(std::string AStream, const std::string& ARole);

}  // namespace shell

// Reads a menu file made for one role.
class TMbMenuReader {
public:
    TMbMenuReader(std::string AID, std::string AFileName, shell::TMbMenuKey AKey = shell::MenuFileKeySetting());
    // Null for a missing or empty file or empty content. Raises Exception
    // "配置文件不匹配！" for another role, "菜单构造器版本不一致！" for another
    // version, and EReadError for a stream that cannot be deciphered, ends
    // early, nests too deep or has bytes after the tree.
    std::unique_ptr<TMbMenu> Read() const;

private:
    std::string FID;
    std::string FFileName;
    shell::TMbMenuKey FKey;
};
