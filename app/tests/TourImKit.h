// What the instant-messaging walks share: the stand-in IM server's journal
// and the IM log read back, and the log-on through the mail service's
// log-in window into the event and notice panel.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tests/TourKit.h"
#include "platform/text/Text.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/StandinServers.h"

namespace apptest::tour {

// The requests of a command in the stand-in IM server's journal.
inline int ImRequests(const std::filesystem::path& AJournal, const std::string& ACommand) {
    std::ifstream in(AJournal);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.rfind(ACommand + " ", 0) == 0;
    return n;
}

// Today's IM log of the user folder, as UTF-8 text (empty before it exists).
inline std::string ImLog(const std::filesystem::path& AUserFolder) {
    std::string all;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(AUserFolder / "log" / "IM", ec))
        if (f.path().extension() == ".log") {
            std::ifstream in(f.path(), std::ios::binary);
            all += platform::text::cp936ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    return all;
}

inline int Count(const std::string& AText, const std::string& AWhat) {
    int n = 0;
    for (std::size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + AWhat.size()))
        ++n;
    return n;
}

// The IM walks keep the start by itself after the login: its log-in window
// greets the stand-in user.
class TourImLogOn : public Tour {
protected:
    TourImLogOn() { imAutoStart = true; }

    std::filesystem::path ImJournal() { return rig.UserFolder() / "standin" / "im-requests.txt"; }

    // The entry of a widget by its name (the strip buttons by their picture's name).
    static const ScreenEntry* Named(const Screen& AScreen, const std::string& AName) {
        for (const ScreenEntry& e : AScreen.entries())
            if (auto it = e.values.find("name"); it != e.values.end() && it->second == AName)
                return &e;
        return nullptr;
    }
    void ClickNamed(const Screen& AScreen, const std::string& AName) {
        const ScreenEntry* e = Named(AScreen, AName);
        ASSERT_TRUE(e) << AName << "\n" << AScreen.raw();
        ClickOnTop(AScreen, *e);
    }

    // A click on the widget once the server shows its window at the point:
    // a dialog that a busy machine maps late may stay behind the panel that
    // opened it for a while, which would take the click (and the keys after
    // it). Clicks all the same when it does not come.
    void ClickOnTop(const Screen& AScreen, const ScreenEntry& AWidget) {
        const ScreenEntry* window = &AWidget;
        while (window->kind != "window" && window->parent >= 0)
            window = &AScreen.entries()[std::size_t(window->parent)];
        const int x = AWidget.rect.centreX(), y = AWidget.rect.centreY();
        const auto onTop = [&] {
            const Screen probe = rig.Probe(std::pair{x, y});
            if (probe.empty())
                return true;
            const ScreenEntry* at = probe.first("at");
            const auto shown = at ? at->values.find("window") : std::map<std::string, std::string>::const_iterator();
            return at && shown != at->values.end() && shown->second == window->cls;
        };
        // The window manager may keep it behind for good (it took the
        // window as stealing the focus): the user brings it forward from
        // the task bar.
        if (window->kind == "window" && !testkit::waitFor(onTop, std::chrono::seconds(3)) &&
            display->BringForward(window->title))
            testkit::waitFor(onTop);
        display->Click(x, y);
    }

    // The log-in window greeting the stand-in user, its password box focused.
    Screen LogInWindow(const std::string& AName) {
        return Step(AName, [](const Screen& s) {
            const ScreenEntry* w = s.window("TLumoLogInForm");
            const ScreenEntry* password = w ? InWindow(s, "QLineEdit", "TLumoLogInForm") : nullptr;
            // Up and active, so the picture shows it and the password goes into it.
            return w && w->has("exposed") && w->has("active") && w->title == "iZelm登录" &&
                   s.shows("尊敬的用户 王明，欢迎使用iZelm") && password;
        });
    }
    // Its close button cancels the log-on.
    void CloseLogInWindow(const Screen& AScreen, const std::string& AName) {
        ClickNamed(AScreen, "btnClose");
        Step(AName, [](const Screen& s) { return !s.window("TLumoLogInForm"); });
    }
    // The password typed into the focused box and Enter: the log-on request
    // carries its digest, and the panel opens on its IM page.
    Screen LogOnToPanel(const std::string& AName) {
        display->Type(testkit::standin::kPassword);
        display->Key(keys::Return);
        EXPECT_TRUE(testkit::waitFor([&] { return ImRequests(ImJournal(), "1570") >= 1; }, 40s))
            << ImLog(rig.UserFolder());
        return Step(
            AName,
            [](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmLumoMain");
                return w && !s.window("TLumoLogInForm") && w->rect.right - w->rect.left == 1020;
            },
            60s);
    }
    // The walk's start: the log-in window after the login, then the panel.
    Screen LoggedOnToPanel() {
        EXPECT_TRUE(testkit::waitFor([&] { return ImRequests(ImJournal(), "1571") >= 1; }, 90s))
            << ImLog(rig.UserFolder());
        LogInWindow("im-log-in-window");
        return LogOnToPanel("im-panel");
    }

    // The widget of that name inside a top-level window (not another
    // window's that lies within its rectangle); null when there is none.
    static const ScreenEntry* NamedIn(const Screen& AScreen, const ScreenEntry& AWindow, const std::string& AName) {
        const std::vector<ScreenEntry>& all = AScreen.entries();
        const int window = int(&AWindow - all.data());
        for (const ScreenEntry& e : all) {
            if (auto it = e.values.find("name"); it == e.values.end() || it->second != AName)
                continue;
            int up = e.parent;
            while (up >= 0 && up != window)
                up = all[std::size_t(up)].parent;
            if (up == window)
                return &e;
        }
        return nullptr;
    }
    void ClickNamedIn(const Screen& AScreen, std::string_view AWindowClass, const std::string& AName) {
        const ScreenEntry* w = AScreen.window(AWindowClass);
        const ScreenEntry* e = w ? NamedIn(AScreen, *w, AName) : nullptr;
        ASSERT_TRUE(e) << AName << "\n" << AScreen.raw();
        ClickOnTop(AScreen, *e);
    }
};

}  // namespace apptest::tour
