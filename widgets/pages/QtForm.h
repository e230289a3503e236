#pragma once

// The window part of the pages over a QWidget: every form (child page,
// browser page, ...) is a widget that answers IZrForm the same way, and a
// child page has neutral answers to the commands it does not take. Forms
// are owned by whoever made them (Qt's parent tree): their interface
// reference counts do not count. Main thread only.

#include "core/contracts/IForm.h"
#include "core/contracts/IPage.h"
#include "platform/thread/ThreadAffinity.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>

namespace widgets {

template <class Interface>
class TZrQtForm : public QWidget, public Interface {
public:
    explicit TZrQtForm(QWidget* parent = nullptr) : QWidget(parent) {}

    // Not counted: the form's owner frees it.
    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }

    void Show() override {
        FFormThread.check();
        show();
    }
    void Hide() override {
        FFormThread.check();
        hide();
    }
    void BringToFront() override {
        FFormThread.check();
        raise();
    }
    void Close() override {
        FFormThread.check();
        close();
    }
    // The widget itself stands for the window handle.
    ZrHandle GetPageHandle() override { return reinterpret_cast<ZrHandle>(static_cast<QWidget*>(this)); }
    std::string GetPageCaption() override { return windowTitle().toStdString(); }
    void SetPageCaption(const std::string& Value) override {
        FFormThread.check();
        setWindowTitle(QString::fromStdString(Value));
    }
    std::int32_t GetPageLeft() override { return x(); }
    void SetPageLeft(std::int32_t Value) override {
        FFormThread.check();
        move(Value, y());
    }
    std::int32_t GetPageTop() override { return y(); }
    void SetPageTop(std::int32_t Value) override {
        FFormThread.check();
        move(x(), Value);
    }
    std::int32_t GetPageWidth() override { return width(); }
    void SetPageWidth(std::int32_t Value) override {
        FFormThread.check();
        resize(Value, height());
    }
    std::int32_t GetPageHeight() override { return height(); }
    void SetPageHeight(std::int32_t Value) override {
        FFormThread.check();
        resize(width(), Value);
    }
    void SwitchLanguage() override {}

private:
    platform::ThreadAffinity FFormThread;
};

// A child page that takes no commands and has no tool buttons of its own;
// what its tool-button index does is each page's own.
class TZrQtChildPage : public TZrQtForm<IZrChildPage> {
public:
    using TZrQtForm::TZrQtForm;

    bool DoSecurityCommand(const std::string&) override { return false; }
    bool DoSectorCommand(const std::string&) override { return false; }
    bool DoCommand(std::uint32_t) override { return false; }
    std::int32_t GetToolButtonCount() override { return 0; }
    PMbToolItem GetToolButton(std::int32_t) override { return nullptr; }
    void PageEnter() override {}
    void PageLeave() override {}
    void FullScreenChanged(bool) override {}
    void PageResized(std::int32_t, std::int32_t) override {}
};

}  // namespace widgets
