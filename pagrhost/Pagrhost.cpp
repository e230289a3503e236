// The fourteen exports and the instance registry.
#include "pagrhost/include/Pagrhost.h"

#include "pagrhost/PagrBrowserDialog.h"
#include "platform/dynlib/DynLib.h"
#include "platform/thread/ThreadAffinity.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace pagrhost {

namespace {

// Esc inside an instance belongs to the instance, whichever of its widgets
// has the focus (the engine's own widgets included).
class EscapeFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        for (QObject* o = watched; o; o = o->parent()) {
            if (auto* dialog = dynamic_cast<PagrBrowserDialog*>(o)) {
                dialog->escape();
                return true;
            }
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
                break;
        }
        return false;
    }
};

struct Registry {
    uint32_t nextId = 0;
    std::map<uint32_t, QPointer<PagrBrowserDialog>> instances;
    std::optional<QIcon> icon;
    std::optional<platform::DynLib> engineLibrary;
    Engine* engine = nullptr;
    bool engineTried = false;
    EscapeFilter* escapeFilter = nullptr;
    bool shutdownHooked = false;
    // Every instance window still alive, freed ids included (their close
    // message may not have run).
    std::vector<QPointer<PagrBrowserDialog>> alive;
};

// Never destroyed: an engine library is not unloaded under a running process.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

std::filesystem::path ownFolder() { return platform::folderOfAddress(reinterpret_cast<void*>(&registry)); }

// The engine library beside this one: the real engine unless
// TARSK_PAGR_ENGINE names another library file of that folder (the tests'
// fake engine). Only a bare file name is taken.
Engine* engine() {
    Registry& r = registry();
    if (r.engineTried)
        return r.engine;
    r.engineTried = true;
    std::string name = "libPagrhostWebEngine.so";
    if (const char* chosen = std::getenv("TARSK_PAGR_ENGINE"); chosen && *chosen) {
        const std::string s = chosen;
        if (s.find('/') == std::string::npos && s != "." && s != "..")
            name = s;
    }
    try {
        r.engineLibrary.emplace(name, ownFolder());
        auto instance = r.engineLibrary->function<EngineInstanceFn>(kEngineInstanceSymbol);
        r.engine = instance();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Pagrhost: no browser engine: %s\n", e.what());
        r.engine = nullptr;
    }
    return r.engine;
}

// The application is about to quit: the instances still alive go.
void destroyInstances() {
    const auto alive = registry().alive;
    for (const auto& dialog : alive)
        delete dialog.data();
    registry().alive.clear();
    registry().instances.clear();
}

PagrBrowserDialog* find(uint32_t id) {
    auto& map = registry().instances;
    auto it = map.find(id);
    if (it == map.end())
        return nullptr;
    return it->second.data();
}

uint32_t create(QWidget* parent, int32_t autoFree, bool inner) {
    // Instance windows need a widget application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    Registry& r = registry();
    Engine* e = engine();
    if (!e)
        return 0;
    if (!inner && !r.icon)
        r.icon = QApplication::windowIcon();
    if (!r.escapeFilter) {
        r.escapeFilter = new EscapeFilter;
        r.escapeFilter->setParent(qApp);
        qApp->installEventFilter(r.escapeFilter);
    }
    const uint32_t id = ++r.nextId;
    auto* dialog = new PagrBrowserDialog(id, (autoFree & 0xFF) != 0, inner ? parent : nullptr, inner);
    if (!dialog->setUp(*e)) {
        delete dialog;
        return 0;
    }
    if (!r.shutdownHooked) {
        // The engine's pages must go while the application still runs.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, destroyInstances);
        r.shutdownHooked = true;
    }
    r.instances.emplace(id, dialog);
    std::erase_if(r.alive, [](const QPointer<PagrBrowserDialog>& d) { return d.isNull(); });
    r.alive.emplace_back(dialog);
    return id;
}

}  // namespace

void forgetInstance(uint32_t id, const PagrBrowserDialog* dialog) {
    auto& map = registry().instances;
    auto it = map.find(id);
    if (it != map.end() && (it->second.isNull() || it->second.data() == dialog))
        map.erase(it);
}

const QIcon& windowIcon() {
    static const QIcon none;
    const auto& icon = registry().icon;
    return icon ? *icon : none;
}

}  // namespace pagrhost

using pagrhost::find;

void PagrhostSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

uint32_t Pagr_Create(PagrWindow, int32_t autoFree) { return pagrhost::create(nullptr, autoFree, false); }

uint32_t Pagr_CreateInner(PagrWindow parent, int32_t autoFree) {
    if (!parent)
        return 0;
    return pagrhost::create(static_cast<QWidget*>(parent), autoFree, true);
}

void Pagr_Free(uint32_t id) {
    auto* dialog = find(id);
    if (!dialog)
        return;
    dialog->detach();
    dialog->postClose();
    pagrhost::forgetInstance(id, dialog);
}

void Pagr_Back(uint32_t id) {
    if (auto* dialog = find(id); dialog && dialog->view())
        dialog->view()->back();
}

void Pagr_Next(uint32_t id) {
    if (auto* dialog = find(id); dialog && dialog->view())
        dialog->view()->forward();
}

void Pagr_Home(uint32_t id) {
    if (auto* dialog = find(id))
        dialog->home();
}

uint8_t Pagr_GetWebBrowser(uint32_t id, PagrBrowser** browser) {
    auto* dialog = find(id);
    if (!dialog || !browser || !dialog->view())
        return 0;
    *browser = dialog->view()->application();
    return *browser ? 1 : 0;
}

uint8_t Pagr_SetOption(uint32_t id, int32_t option, const void* value) {
    auto* dialog = find(id);
    return dialog && dialog->setOption(option, value) ? 1 : 0;
}

const void* Pagr_GetOption(uint32_t id, int32_t option) {
    auto* dialog = find(id);
    return dialog ? dialog->option(option) : nullptr;
}

uint8_t Pagr_SetEventCallBack(uint32_t id, int32_t event, intptr_t user, PagrCallbackFn callback) {
    auto* dialog = find(id);
    return dialog && dialog->setCallback(event, user, callback) ? 1 : 0;
}

int32_t Pagr_Navigate(uint32_t id, const char16_t* url) {
    if (auto* dialog = find(id))
        dialog->navigate(url ? std::u16string(url) : std::u16string());
    return 0;
}

PagrWindow Pagr_GetHWnd(uint32_t id) { return static_cast<QWidget*>(find(id)); }

const void* Pagr_SetIcon(const void* icon) {
    auto& r = pagrhost::registry();
    if (icon)
        r.icon = *static_cast<const QIcon*>(icon);
    else
        r.icon.reset();
    return r.icon ? &*r.icon : nullptr;
}

// Keys reach the instances through their own filter; nothing is left for the
// host to hand over.
uint8_t Pagr_PreTranslateMessage(const void*) { return 0; }
