#include "widgets/frame/WidgetRegistry.h"

#include "core/base/ZrTrace.h"
#include "platform/dynlib/DynLib.h"
#include "platform/text/Text.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GPButtonCommand.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetTagTable.h"

#include <algorithm>

namespace widgets {

struct TWidgetRegistry::TPluginLib {
    std::string fileName;
    platform::DynLib lib;
};

namespace {

// "GetObjectList" (var Count): the array of Count UTF-16 class names.
using TGetObjectList = const char16_t* const* (*)(std::int32_t* count);

std::string fromUtf16(const char16_t* s) {
    std::u16string u;
    for (; s && *s; ++s)
        u.push_back(*s);
    return platform::text::utf16ToUtf8(u);
}

}  // namespace

TWidgetRegistry::TWidgetRegistry() = default;
TWidgetRegistry::~TWidgetRegistry() = default;

bool TWidgetRegistry::RegisterWidgetClass(const std::string& tag, TWidgetFactory factory) {
    FThread.check();
    if (!m_classes.emplace(tag, std::move(factory)).second)
        return false;
    // The data kinds of the quote pages' classes come from their one table,
    // whichever module registers the tag.
    if (const TWidgetTagRow* row = FindWidgetTag(tag); row && row->ClassName && !row->DataKinds.empty())
        m_hisModes.emplace(row->ClassName, row->DataKinds);
    return true;
}

bool TWidgetRegistry::RegisterWidgetClassWithHisModes(const std::string& tag, const std::string& className,
                                                      TWidgetFactory factory, std::vector<std::uint8_t> modes) {
    FThread.check();
    if (!RegisterWidgetClass(tag, std::move(factory)))
        return false;
    m_hisModes.emplace(className, std::move(modes));
    return true;
}

void TWidgetRegistry::RegisterWidgetPluginDll(const std::string& fileName) {
    FThread.check();
    auto lib = std::make_unique<TPluginLib>();
    lib->fileName = fileName;
    m_plugins.push_back(std::move(lib));
}

void TWidgetRegistry::LoadWidgetPluginDlls(const std::filesystem::path& binFolder) {
    FThread.check();
    for (const auto& p : m_plugins) {
        if (p->lib.loaded())
            continue;
        try {
            p->lib = platform::DynLib(p->fileName, binFolder);
        } catch (const platform::DynLibError& e) {
            core::ZrTrace(std::string("[WidgetRegistry] ") + e.what() + ": " + e.detail());
            continue;
        }
        auto getList = reinterpret_cast<TGetObjectList>(p->lib.findSymbol("GetObjectList"));
        if (!getList)
            continue;
        std::int32_t count = 0;
        const char16_t* const* names = getList(&count);
        for (std::int32_t i = 0; names && i < count; ++i)
            m_pluginClasses.emplace(platform::text::asciiUpper(fromUtf16(names[i])), p.get());
    }
}

void TWidgetRegistry::FreeWidgetPluginDlls() {
    FThread.check();
    m_pluginClasses.clear();
    for (const auto& p : m_plugins)
        p->lib = platform::DynLib();
    m_plugins.clear();
}

THQBaseWidget* TWidgetRegistry::CreateWidgetByTag(const std::string& tag) const {
    FThread.check();
    if (const auto it = m_classes.find(tag); it != m_classes.end())
        return it->second();
    const auto it = m_pluginClasses.find(tag);
    if (it == m_pluginClasses.end() || !m_pluginFactory)
        return nullptr;
    void* create = it->second->lib.findSymbol("CreateGraphicsObject");
    if (!create)
        return nullptr;
    return m_pluginFactory(tag, it->second->lib.path(), create);
}

bool TWidgetRegistry::HasTag(const std::string& tag) const {
    FThread.check();
    return m_classes.count(tag) > 0 || m_pluginClasses.count(tag) > 0;
}

bool TWidgetRegistry::WidgetHasHisMode(const THQBaseWidget& widget, std::span<const std::uint8_t> modes) const {
    FThread.check();
    if (modes.empty())
        return false;
    const auto it = m_hisModes.find(std::string(widget.ClassName()));
    if (it == m_hisModes.end())
        return false;
    return std::any_of(modes.begin(), modes.end(), [&](std::uint8_t m) {
        return std::find(it->second.begin(), it->second.end(), m) != it->second.end();
    });
}

std::vector<std::string> TWidgetRegistry::PluginClassNames() const {
    std::vector<std::string> out;
    for (const auto& [name, lib] : m_pluginClasses)
        out.push_back(name);
    return out;
}

TWidgetRegistry& TFrameGlobals::Registry() {
    if (!m_registry)
        m_registry = std::make_unique<TWidgetRegistry>();
    return *m_registry;
}

TWidgetRegistry& WidgetRegistry() { return FrameGlobals().Registry(); }

std::int32_t NewButtonCommandID() { return FrameGlobals().NextButtonCommandID++; }

}  // namespace widgets
