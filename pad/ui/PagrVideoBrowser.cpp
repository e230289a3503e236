/*
 * Puts one inner browser instance, known by its id, behind IWebVideoBrowser. When a document
 * completes, a script asks its frame whether it has a body, and the answer comes to Probed, which
 * raises OnDocumentComplete with the result. Host scripts run only during that handler, because
 * the completed frame is kept in FCompleted just for that span.
 */
#include "pad/ui/PagrVideoBrowser.h"

#include "pagrhost/include/Pagrhost.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

#include <QWidget>

namespace pad::ui {

namespace {

// Asks the completed document whether it has a body, then hands it to the
// window; the answer arrives later on the GUI thread, so the frame is held
// and the browser reached through a weak handle.
constexpr char16_t kHasBodyProbe[] = u"!!(document && document.body)";

class PagrVideoBrowser : public IWebVideoBrowser {
public:
    // The browser keeps a strong reference and each pending probe a weak one. An answer that comes
    // after the destructor finds no owner and just releases its frame.
    struct State {
        PagrVideoBrowser* owner;
    };

    // The library gets the raw address of this object and hands it back as the user argument of
    // DocumentComplete, so the object must stay at one address.
    explicit PagrVideoBrowser(std::uint32_t id) : FID(id), FState(std::make_shared<State>(State{this})) {
        Pagr_SetEventCallBack(FID, PagrDocumentComplete, reinterpret_cast<intptr_t>(this),
                              reinterpret_cast<PagrCallbackFn>(&PagrVideoBrowser::DocumentComplete));
    }
    ~PagrVideoBrowser() override {
        // Cleared before Pagr_Free, so a probe answered while the instance is being freed does not
        // call into this object.
        FState->owner = nullptr;
        Pagr_Free(FID);
    }
    QWidget* Widget() override { return static_cast<QWidget*>(Pagr_GetHWnd(FID)); }
    void Navigate(const std::string& AUrl) override {
        FThread.check();
        Pagr_Navigate(FID, platform::text::utf8ToUtf16(AUrl).c_str());
    }
    void RunScript(const std::string& AScript) override {
        FThread.check();
        // Outside OnDocumentComplete there is no completed frame, and the script is dropped
        // silently.
        if (FCompleted)
            FCompleted->vtbl->RunScript(FCompleted, platform::text::utf8ToUtf16(AScript).c_str(), nullptr,
                                        &PagrVideoBrowser::Ignore);
    }

private:
    struct Probe {
        std::weak_ptr<State> state;
        PagrBrowser* frame;
    };

    static void Ignore(void*, int32_t, const char*) {}

    static void DocumentComplete(intptr_t user, PagrBrowser* frame, PagrText*) {
        auto* self = reinterpret_cast<PagrVideoBrowser*>(user);
        self->FThread.check();
        if (!frame)
            return;
        // This reference holds the frame until the answer. Probed releases it, or the branch below
        // does when the script cannot be started.
        frame->vtbl->AddRef(frame);
        auto* probe = new Probe{self->FState, frame};
        if (!frame->vtbl->RunScript(frame, kHasBodyProbe, probe, &PagrVideoBrowser::Probed)) {
            frame->vtbl->Release(frame);
            delete probe;
        }
    }

    static void Probed(void* user, int32_t ok, const char* json) {
        // Takes ownership of the probe back, so it is freed whether the browser is still there or
        // not.
        std::unique_ptr<Probe> probe(static_cast<Probe*>(user));
        if (const std::shared_ptr<State> state = probe->state.lock(); state && state->owner) {
            PagrVideoBrowser* self = state->owner;
            self->FThread.check();
            self->FCompleted = probe->frame;
            // Only a run with ok equal to 1 and the JSON text "true" reports a body; a failed run,
            // a null result or "false" reports none.
            if (self->OnDocumentComplete)
                self->OnDocumentComplete(ok == 1 && json && std::string(json) == "true");
            self->FCompleted = nullptr;
        }
        probe->frame->vtbl->Release(probe->frame);
    }

    std::uint32_t FID;
    PagrBrowser* FCompleted = nullptr;
    std::shared_ptr<State> FState;
    platform::ThreadAffinity FThread;
};

}  // namespace

std::unique_ptr<IWebVideoBrowser> MakePagrVideoBrowser(QWidget* AParent) {
    const std::uint32_t id = Pagr_CreateInner(AParent, 0);
    // An id of 0 means that no instance was made, so there is nothing to wrap or free.
    if (id == 0)
        return nullptr;
    return std::make_unique<PagrVideoBrowser>(id);
}

}  // namespace pad::ui
