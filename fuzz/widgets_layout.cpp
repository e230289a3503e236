// Fuzz target: the layout document reader and the loader that builds pages
// from it. Whatever the bytes, every layout and page group the document
// names loads or answers false, and nothing is left behind.

#include <cstddef>
#include <cstdint>
#include <string>

#include "outside/Bindoka/Bindoka.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"

namespace {

// Scripts are the script engine's business (it has its own target).
class QuietFrame : public widgets::TGraphicsFrame {
public:
    std::string EvalScriptText(const std::string&) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        registerStartupWidgets();
        widgets::FrameGlobals().MessageBox = [](const std::string&, const std::string&, int) { return 1; };
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    bindoka::TBinDocument doc;
    doc.LoadText(bytes);
    widgets::TzrLayoutLoaderNewArt loader;
    loader.LoadConfigText(bytes);
    const bindoka::TBinNode root = doc.Root();
    for (std::size_t i = 0; i < root.ChildCount() && i < 3; ++i) {
        const bindoka::TBinNode layout = root.Child(i);
        const std::string name = layout.AttributeValue("name").value_or("");
        for (std::size_t j = 0; j < layout.ChildCount() && j < 3; ++j) {
            const std::string key = layout.Child(j).AttributeValue("name").value_or("");
            QuietFrame frame;
            std::string defCode, defPage;
            loader.LoadLayout(&frame, name, key.substr(0, key.find(',')), defCode, defPage);
            frame.RemoveAllGraphics();
        }
    }
    return 0;
}
