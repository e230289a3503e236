#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/commands/ZrCommand.h"
#include "core/commands/ZrFormCommands.h"

class IZrContext;
class IZrPagrPage;
class TZrUserAddInBase;

// The news add-in's commands: the information centre on one type, the
// information pages, an item's content, the embedded full-text page.
namespace news::ui {

inline constexpr std::uint32_t kFullTextSearchCommand = 8509;
inline constexpr std::uint32_t kShowContentCommand = 8510;

// The add-in whose context every command runs in (null: the news add-in).
IZrContext* NewsContext();

class TZrInfoCenterCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// What runs an information-page command (its name, the context); the
// information pages' global manager installs itself here.
using TZrIICommandHandler = std::function<void(IZrContext*, const std::string&)>;
void SetIICommandHandler(TZrIICommandHandler AHandler);

class TZrIICommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

class TZrShowInfoContentCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// The full-text search page's address: a setting, by default the news
// server's "FullTextSearch/" (resolved when the command runs).
void SetFullTextHomePage(std::string AAliasAndPath);
std::string FullTextHomePage();

// One embedded browser page per master page, kept by the command.
class TZrEmbeddedPagrPageCommand : public TZrFormCommand {
public:
    using TZrFormCommand::TZrFormCommand;
    void Execute(TZrParamInfo* AParamInfo) override;
};

// The browser page of a master page's page container, placed in that master
// page (made when it has none yet), activated; null without a context.
IZrPagrPage* ShowEmbeddedPage(TZrFormCommand& ACommand, const std::string& ACaption, bool AHideToolBar);

}  // namespace news::ui
