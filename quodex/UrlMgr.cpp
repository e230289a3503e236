/*
 * Reads URL definitions from an XML file into UrlItem objects, kept in a map under their
 * upper-case names. LoadUrlFile fills the map and Find reads it, so loading comes first. Both
 * classes also present themselves as interfaces through constant function tables, whose slots
 * forward to the methods.
 */
#include "quodex/UrlMgr.h"

#include "platform/text/Text.h"
#include "quodex/CommonUnit.h"
#include "quodex/XmlNodeWrapper.h"

namespace quodex {
namespace {

template <auto Method, auto Fail = 0>
using ItemSlot = platform::com::Slot<UrlItem, Method, Fail>;
template <auto Method, auto Fail = 0>
using FactorySlot = platform::com::Slot<UrlMgr, Method, Fail>;

const IUrlItemVtbl kItemVtbl = {
    .QueryInterface = &ItemSlot<&UrlItem::QueryInterface, E_FAIL>::call,
    .AddRef = &ItemSlot<&UrlItem::AddRef>::call,
    .Release = &ItemSlot<&UrlItem::Release>::call,
    .Operation3 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation4 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation5 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation6 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation7 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation8 = &ItemSlot<&UrlItem::Nothing>::call,
    .Operation9 = &ItemSlot<&UrlItem::Nothing>::call,
};

const IUrlFactoryVtbl kFactoryVtbl = {
    .QueryInterface = &FactorySlot<&UrlMgr::QueryInterface, E_FAIL>::call,
    .AddRef = &FactorySlot<&UrlMgr::AddRef>::call,
    .Release = &FactorySlot<&UrlMgr::Release>::call,
    .GetUrlItem = &FactorySlot<&UrlMgr::GetUrlItem, E_FAIL>::call,
};

}  // namespace

UrlItem::UrlItem() : IUrlItem{&kItemVtbl} {}

HRESULT UrlItem::QueryInterface(const GUID* iid, void** out) {
    return AnswerInterface(iid, out, static_cast<IUrlItem*>(this), *this, {&IID_UrlItem, &IID_IUnknown});
}

// Only the path is set here; the file is not opened until LoadUrlFile is called.
UrlMgr::UrlMgr() : IUrlFactory{&kFactoryVtbl}, path_(EtcFile("HQ/UrlFactory.xml")) {}

UrlMgr::~UrlMgr() = default;

void UrlMgr::LoadUrlFile() {
    // A missing file and one that fails to load are logged with different texts; both leave the
    // items already held as they are.
    if (!FileExists(path_)) {
        Log("配置文件" + path_.string() + "不存在!");
        return;
    }
    pugi::xml_document doc;
    std::string error;
    if (!LoadXmlFile(doc, path_, &error)) {
        Log("配置文件" + path_.string() + "加载失败! " + error);
        return;
    }
    // Each child of the root element is one definition, whatever its element name; only its "name"
    // attribute identifies it.
    ForEachChild(doc.document_element(), [&](pugi::xml_node definition) {
        std::unique_ptr<UrlItem, ItemReleaser> item(new UrlItem);
        // This reference belongs to the owning pointer and passes with it into the map. The
        // pointer gives the item up through ItemReleaser, not by a plain delete.
        item->AddRef();
        ForEachChild(definition, [&](pugi::xml_node n) {
            // Upper-casing makes "Url" and "URL" the same element; other names are skipped. A
            // repeated URL or POSTCONTENT replaces the earlier text, while each PARAMS adds
            // another entry, with its second text left empty.
            const std::string name = platform::text::asciiUpper(n.name());
            if (name == "URL")
                item->url = NodeText(n);
            else if (name == "PARAMS")
                item->params.emplace_back(AttributeText(n, "name"), std::string());
            else if (name == "POSTCONTENT")
                item->postContent = NodeText(n);
        });
        // emplace does not overwrite: when two definitions share a name, also in different case,
        // the first stays and the later one is dropped. Loading again therefore adds new names but
        // does not refresh the old ones.
        items_.emplace(platform::text::asciiUpper(AttributeText(definition, "name")), std::move(item));
    });
}

HRESULT UrlMgr::QueryInterface(const GUID* iid, void** out) {
    return AnswerInterface(iid, out, static_cast<IUrlFactory*>(this), *this, {&IID_UrlFactory, &IID_IUnknown});
}

HRESULT UrlMgr::GetUrlItem(const char16_t*, IUrlItem** out) {
    if (out)
        *out = nullptr;
    return 0;
}

// The name must already be in upper case, as the keys are: "quote" would miss the entry "QUOTE".
// The item stays the map's and no reference is added, so the caller must not release it; an
// unknown name gives null.
const UrlItem* UrlMgr::Find(const std::string& upperName) const {
    auto it = items_.find(upperName);
    return it == items_.end() ? nullptr : it->second.get();
}

}  // namespace quodex
