#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/ZrInterface.h"

// Named URL templates read once from "UrlFactory.xml" (plain, zipped, or
// zipped and scrambled with the shared template key). Callers take a fresh
// item per use, set its parameter values and ask for the finished URL.
// Values are plain texts: the item percent-encodes them (UTF-8), so "&" or
// "=" inside a value can never add or split a parameter.
namespace core {

// An index past the end of an item's parameter list.
class ZR_EXPORTED_EXCEPTION EListError : public Exception {
public:
    using Exception::Exception;
};

using TUrlMessageSink = std::function<void(const std::string&)>;

struct URLParamItem {
    std::string Name;  // lower case
    std::string Value;
    std::int32_t lParam = 0;
};

struct URLItem {
    std::string URL;
    std::string PostContent;
    std::vector<URLParamItem> urlParams;  // in file order
    std::int32_t ParamsCount = 0;
    bool UseParamOrder = false;
};

class ZR_INTERFACE IURLItem : public virtual IZrUnknown {
public:
    virtual void setValues(const std::vector<std::string>& values) = 0;
    virtual void setParamsWithValues(const std::vector<std::string>& namesAndValues) = 0;
    virtual std::string GetTheUrl() = 0;
    virtual void Clear() = 0;
    virtual std::string GetBaseUrl() = 0;
    virtual std::string GetParams() = 0;
    virtual std::string GetPostContent() = 0;
};

class TUrlItem : public TZrRefCounted, public IURLItem {
public:
    explicit TUrlItem(TUrlMessageSink showMessage = {});

    void setValues(const std::vector<std::string>& values) override;
    void setParamsWithValues(const std::vector<std::string>& namesAndValues) override;
    std::string GetTheUrl() override;
    void Clear() override;
    std::string GetBaseUrl() override { return m_Url; }
    std::string GetParams() override;
    std::string GetPostContent() override { return m_PostContent; }

private:
    friend class TURLMgr;
    std::string ParamText() const;

    std::vector<std::pair<std::string, std::string>> m_lstParams;  // name, value (" " = not set)
    std::string m_Url;
    std::string m_PostContent;
    std::int32_t m_ParamsCount = 0;
    TUrlMessageSink showMessage_;
};

class TURLMgr {
public:
    // Loads the file at once; a missing, empty or unreadable file gives no
    // templates. Messages (duplicate names, wrong value counts) go to
    // `showMessage` (the program's message box).
    explicit TURLMgr(std::filesystem::path AUrlPath, TUrlMessageSink showMessage = {});

    // A new item for the template (name case ignored); null when unknown.
    ZrPtr<IURLItem> GetTheUrlItem(const std::string& AURLItemName) const;
    std::size_t Count() const { return m_lstItems.size(); }

private:
    void Load();
    void Show(const std::string& text) const;

    std::map<std::string, URLItem> m_lstItems;
    std::filesystem::path FUrlPath;
    TUrlMessageSink showMessage_;
};

}  // namespace core
