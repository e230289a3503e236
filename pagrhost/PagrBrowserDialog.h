#pragma once

#include "pagrhost/engine/Engine.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace pagrhost {

// One browser instance: a top-level window or a child of a host window,
// holding the engine's view, the options and the host's callbacks. Lives on
// the GUI thread.
class PagrBrowserDialog : public QWidget, public ViewEvents {
public:
    PagrBrowserDialog(uint32_t id, bool autoFree, QWidget* parent, bool inner);
    ~PagrBrowserDialog() override;

    // False when the engine gave no view (the instance is then unusable).
    bool setUp(Engine& engine);

    uint32_t id() const { return id_; }
    bool inner() const { return inner_ != 0; }
    View* view() { return view_.get(); }

    bool setOption(int32_t option, const void* value);
    const void* option(int32_t option) const;
    bool setCallback(int32_t event, intptr_t user, PagrCallbackFn fn);
    void navigate(std::u16string url);
    void home();
    // The host let go of the instance: no callback reaches it any more.
    void detach();
    // Closes and destroys the instance from the event loop.
    void postClose();
    // Esc pressed anywhere inside the instance.
    void escape();

    // ViewEvents
    bool beforeNavigate(Navigation& navigation) override;
    void navigateComplete(PagrBrowser* frame, const std::u16string& url) override;
    void documentComplete(PagrBrowser* frame, const std::u16string& url, const std::u16string& title) override;
    PagrBrowser* newWindow() override;
    void windowClosing() override;
    void commandStateChange(int32_t command, bool enable) override;
    void windowSetWidth(int32_t width) override;
    void windowSetHeight(int32_t height) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Callback {
        intptr_t user = 0;
        PagrCallbackFn fn = nullptr;
    };
    template <class Fn>
    Fn callback(int32_t event) const;
    void applyGeometry();
    void layOut();
    void cancel();

    uint32_t id_;
    int32_t autoFree_;
    int32_t inner_;
    int32_t width_ = 800;
    int32_t height_ = 620;
    int32_t left_ = 200;
    int32_t top_ = 200;
    int32_t addressBar_ = 0;
    int32_t contextMenuFlag_ = 0;
    std::u16string url_;
    std::u16string extraHeaders_;
    std::u16string caption_;
    std::array<Callback, 7> callbacks_{};
    bool detached_ = false;
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    std::unique_ptr<View> view_;
};

// The library's registry of instances (Pagrhost.cpp).
void forgetInstance(uint32_t id, const PagrBrowserDialog* dialog);
const class QIcon& windowIcon();

}  // namespace pagrhost
