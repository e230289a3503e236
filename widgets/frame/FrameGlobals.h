#pragma once

// The widget framework's process-wide state, owned by FrameGlobals() and by
// nothing else: the counter of run-time object IDs, the table of live
// objects, the quote widgets' singleton repository, the owner-less message
// boxes and the page-script library. A handle is a number from that table, never an address, so
// script texts and posted messages that name an object find it only while
// it lives. Main thread only: the table of live objects, which every
// object joins when it is made and leaves when it goes, keeps a
// platform::ThreadAffinity and checks it at each change and look-up.

#include "core/base/ZrSingleton.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/VirtualControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace widgets {

class TGraphicsFrame;

class TWidgetHandles {
public:
    // A number not in use and never 0.
    std::uint32_t Add(TGraphicsObject* obj);
    void Remove(std::uint32_t handle);
    // Null once the object is gone.
    TGraphicsObject* Find(std::uint32_t handle) const;
    std::size_t Count() const {
        FThread.check();
        return m_map.size();
    }

private:
    std::unordered_map<std::uint32_t, TGraphicsObject*> m_map;
    std::uint32_t m_nLast = 0;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets

namespace quotedata {
class IQuoteScriptLibrary;
}

namespace widgets {

class TSkrivoScriptLibrary;
class TWidgetRegistry;

struct TFrameGlobals {
    TGraphicsObjectIDs ObjectIDs;
    TWidgetHandles Handles;
    // The quote widgets' own singleton repository.
    TZrSingletonRepository HQSingletons;
    // Message boxes that no window owns (the program's Qt side sets it;
    // unset, the text goes to the trace log). Answers IDOK and the like.
    std::function<int(const std::string& text, const std::string& caption, int buttons)> MessageBox;
    // The page-script library the frames evaluate with (the outside script
    // engine unless a host replaces it).
    quotedata::IQuoteScriptLibrary* ScriptLibrary = nullptr;
    // The quote-field dictionary's look-up (field name -> ID, 0 when
    // unknown) that widgets' field lists use; the quotes add-in sets it.
    std::function<std::int32_t(std::string_view)> FieldIDByName;
    // The counter behind NewButtonCommandID.
    std::int32_t NextButtonCommandID = 10000;
    // The names of the user's own sectors and of the sectors recently
    // visited in a frame (its history record), for the dynamic menu entries
    // (the quotes add-in sets them; unset: none).
    std::function<std::vector<std::string>()> UserSectorNames;
    std::function<std::vector<std::string>(TGraphicsFrame*)> HistorySectorNames;
    // The widget tag registry, made on first use.
    TWidgetRegistry& Registry();

    TFrameGlobals();
    ~TFrameGlobals();

private:
    std::unique_ptr<TSkrivoScriptLibrary> m_skrivo;
    std::unique_ptr<TWidgetRegistry> m_registry;
};

TFrameGlobals& FrameGlobals();

}  // namespace widgets
