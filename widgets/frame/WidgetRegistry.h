#pragma once

#include "platform/thread/ThreadAffinity.h"

// The widget tag registry: upper-case layout tags to widget factories, the
// history-data modes of some classes, and the widget plug-in libraries whose
// classes are created by name. One registry per program, owned by
// FrameGlobals(); modules fill it from their start-up registration before
// any frame exists, and it is only read afterwards. Main thread only: the
// registry keeps a platform::ThreadAffinity and checks it at each registration
// and look-up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace widgets {

class THQBaseWidget;

// Makes a new widget of one class.
using TWidgetFactory = std::function<THQBaseWidget*()>;

// Makes the host widget of a plug-in object (the plug-in module's business);
// null when the library gives no object.
using TPluginWidgetFactory = std::function<THQBaseWidget*(
    const std::string& className, const std::filesystem::path& libraryPath, void* createGraphicsObject)>;

class TWidgetRegistry {
public:
    TWidgetRegistry();
    ~TWidgetRegistry();
    TWidgetRegistry(const TWidgetRegistry&) = delete;
    TWidgetRegistry& operator=(const TWidgetRegistry&) = delete;

    // False (nothing changes) for a tag registered before: a fault of the
    // registering code, which it can assert on. A tag of the quote pages' tag
    // table gets its class's data kinds from the table.
    bool RegisterWidgetClass(const std::string& tag, TWidgetFactory factory);
    bool RegisterWidgetClassWithHisModes(const std::string& tag, const std::string& className, TWidgetFactory factory,
                                         std::vector<std::uint8_t> modes);
    void RegisterWidgetPluginDll(const std::string& fileName);
    // The plug-in module sets how a host widget is made for a plug-in object.
    void SetPluginWidgetFactory(TPluginWidgetFactory f) { m_pluginFactory = std::move(f); }

    // Loads each listed library not yet loaded from `binFolder` and enters
    // the class names it offers (upper case); a library that does not load
    // or lacks "GetObjectList" adds nothing; a name offered twice keeps its
    // first library.
    void LoadWidgetPluginDlls(const std::filesystem::path& binFolder);
    void FreeWidgetPluginDlls();

    // A new widget for the tag (exact, upper case): a registered class, else
    // a plug-in class; null when neither gives one.
    THQBaseWidget* CreateWidgetByTag(const std::string& tag) const;
    bool HasTag(const std::string& tag) const;
    // Whether the widget's exact class was registered with one of `modes`.
    bool WidgetHasHisMode(const THQBaseWidget& widget, std::span<const std::uint8_t> modes) const;
    std::vector<std::string> PluginClassNames() const;

private:
    struct TPluginLib;
    std::map<std::string, TWidgetFactory> m_classes;
    std::map<std::string, std::vector<std::uint8_t>> m_hisModes;
    std::vector<std::unique_ptr<TPluginLib>> m_plugins;
    std::map<std::string, TPluginLib*> m_pluginClasses;
    TPluginWidgetFactory m_pluginFactory;
    platform::ThreadAffinity FThread;
};

// The program's registry (FrameGlobals() owns it).
TWidgetRegistry& WidgetRegistry();

}  // namespace widgets
