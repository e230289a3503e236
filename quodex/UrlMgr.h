#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quodex/ExtraInterfaces.h"
#include "quodex/QuodexObject.h"

// The named addresses of "HQ/UrlFactory.xml" (IUrlFactory): per definition
// its URL, post content and parameter names. The factory's interface hands
// out nothing; only its reader works.
namespace quodex {

class UrlItem : public IUrlItem, public QuodexObject {
public:
    UrlItem();
    HRESULT QueryInterface(const GUID* iid, void** out);
    int32_t Nothing() { return 0; }

    std::string url;
    std::string postContent;
    std::vector<std::pair<std::string, std::string>> params;  // name, value (empty)
};

class UrlMgr : public IUrlFactory, public QuodexObject {
public:
    // The file is the installation's "HQ/UrlFactory.xml" (the user's copy first).
    UrlMgr();
    ~UrlMgr() override;

    // A missing or broken file is logged and loads nothing.
    void LoadUrlFile();

    HRESULT QueryInterface(const GUID* iid, void** out);
    HRESULT GetUrlItem(const char16_t* name, IUrlItem** out);

    // A definition by its name in upper case; null when absent.
    const UrlItem* Find(const std::string& upperName) const;
    const std::filesystem::path& Path() const { return path_; }
    void SetPath(std::filesystem::path path) { path_ = std::move(path); }

private:
    struct ItemReleaser {
        void operator()(UrlItem* item) const { item->Release(); }
    };
    std::filesystem::path path_;
    std::map<std::string, std::unique_ptr<UrlItem, ItemReleaser>> items_;
};

}  // namespace quodex
