#include "shell/uZrFormHandler.h"

#include "platform/text/Text.h"

void TZrFormHandler::SetHandle(const std::string& AFormName, ZrHandle AHandle) {
    for (const auto& f : FFormList)
        if (platform::text::asciiEqualNoCase(f.FormName, AFormName))
            return;
    FFormList.push_back({AFormName, AHandle});
}

ZrHandle TZrFormHandler::GetFormHandle(const std::string& AFormName) const {
    for (const auto& f : FFormList)
        if (platform::text::asciiEqualNoCase(f.FormName, AFormName))
            return f.FormHandle;
    return 0;
}
