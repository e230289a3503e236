/*
 * Both commands get the information manager from InitInstance with the news context and ask it for
 * their page; AddFeedCommands creates and registers them.
 */
#include "news/ui/uZrFeedCommands.h"

#include "core/addin/ZrAddInBase.h"
#include "news/uZrFinaInfoManager.h"
#include "news/ui/uZrNewsModuleCommands.h"

namespace news::ui {

void TZrETNNewsCommand::Execute(TZrParamInfo*) { TZrFinaInfoManager::InitInstance(NewsContext()).ShowETNNews(); }

void TZrRssNewsCommand::Execute(TZrParamInfo*) { TZrFinaInfoManager::InitInstance(NewsContext()).ShowRSSNews(); }

void AddFeedCommands(TZrUserAddInBase& AAddIn) {
    auto* etn = new TZrETNNewsCommand(kETNNewsCommand, "ETNNEWS", "F_BASE");
    etn->SetCommandDesc("经济通新闻");
    etn->SetCommandAliases({"经济通新闻"});
    // Added last, so the add-in receives a command that already has its description and aliases.
    AAddIn.AddCommand(etn);
    auto* rss = new TZrRssNewsCommand(kRssNewsCommand, "RSSNEWS", "F_BASE");
    rss->SetCommandDesc("RSS阅读器");
    rss->SetCommandAliases({"RSS阅读器"});
    AAddIn.AddCommand(rss);
}

}  // namespace news::ui
