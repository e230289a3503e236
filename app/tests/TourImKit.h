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

// Whether an entry lies inside another (at any depth).
inline bool Inside(const Screen& AScreen, const ScreenEntry& AEntry, const ScreenEntry& AOuter) {
    for (int p = AEntry.parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
        if (&AScreen.entries()[std::size_t(p)] == &AOuter)
            return true;
    return false;
}
// A chat of that title: a window of its own or a page of the panel's
// chat area ("与李静聊天", "临时会话-孙悦", a group's name).
inline const ScreenEntry* Chat(const Screen& AScreen, const std::string& ATitle) {
    for (const ScreenEntry& e : AScreen.entries())
        if ((e.kind == "window" || e.kind == "widget") && e.title == ATitle && e.cls.find("Chat") != std::string::npos)
            return &e;
    return nullptr;
}
// The entry of that name below another (at any depth).
inline const ScreenEntry* NamedBelow(const Screen& AScreen, const ScreenEntry& AOuter, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if (auto it = e.values.find("name"); it != e.values.end() && it->second == AName && Inside(AScreen, e, AOuter))
            return &e;
    return nullptr;
}
// The widget of that class below another.
inline const ScreenEntry* WidgetBelow(const Screen& AScreen, const ScreenEntry& AOuter, std::string_view AClass) {
    for (const ScreenEntry* e : AScreen.all("widget", AClass))
        if (Inside(AScreen, *e, AOuter))
            return e;
    return nullptr;
}
// Whether anything below the entry (a widget's text, a painted text, an
// item) holds the text.
inline bool ShowsBelow(const Screen& AScreen, const ScreenEntry* AOuter, const std::string& AText) {
    if (!AOuter)
        return false;
    for (const ScreenEntry& e : AScreen.entries())
        if (e.text.find(AText) != std::string::npos && Inside(AScreen, e, *AOuter))
            return true;
    return false;
}

// The panel's browser view that shows a document of that title.
inline const ScreenEntry* PanelPage(const Screen& AScreen, const std::string& ATitle) {
    const ScreenEntry* panel = AScreen.window("TfrmLumoMain");
    if (!panel)
        return nullptr;
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.title == ATitle && panel->rect.contains(e.rect.centreX(), e.rect.centreY()))
            return &e;
    return nullptr;
}

// The widget of a window of that class whose text is exactly AText (a
// box's button).
inline const ScreenEntry* WidgetWithTextIn(const Screen& AScreen, std::string_view AWindow, const std::string& AText) {
    const ScreenEntry* w = AScreen.window(AWindow);
    if (!w)
        return nullptr;
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.text == AText && Inside(AScreen, e, *w))
            return &e;
    return nullptr;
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

    // The window an entry lies in (the entry itself when it is one).
    static const ScreenEntry* WindowOf(const Screen& AScreen, const ScreenEntry& AEntry) {
        const ScreenEntry* window = &AEntry;
        while (window->kind != "window" && window->parent >= 0)
            window = &AScreen.entries()[std::size_t(window->parent)];
        return window;
    }
    // A click on the widget once the server shows its window at the point:
    // a dialog that a busy machine maps late may stay behind the panel that
    // opened it for a while, which would take the click (and the keys after
    // it). Clicks all the same when it does not come.
    void ClickOnTop(const Screen& AScreen, const ScreenEntry& AWidget) {
        const ScreenEntry* window = WindowOf(AScreen, AWidget);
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

    // A click on what ATarget finds on the screen, given again until the
    // screen shows what AShown asks: on a busy machine the window manager
    // may keep a dialog that has just opened under the panel, or not yet
    // where it was placed, for a while, and the click (with the keys after
    // it) would go elsewhere. The target's window is brought forward before
    // each new click, so a target must take a second click as it took the
    // first (an edit, a tab). The screen after.
    Screen ClickUntil(const Screen& AScreen, const std::function<const ScreenEntry*(const Screen&)>& ATarget,
                      const std::function<bool(const Screen&)>& AShown, const std::string& AStep) {
        Screen s = AScreen;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const ScreenEntry* target = ATarget(s);
            if (!target)
                break;
            if (attempt > 0)
                display->BringForward(WindowOf(s, *target)->title);
            ClickOnTop(s, *target);
            s = rig.WaitForScreen(AShown, 10s);
            if (AShown(s))
                break;
        }
        return Step(AStep, AShown);
    }

    // A click on an edit of a window until that window is active with the
    // edit focused (ClickUntil).
    Screen FocusNamedIn(const Screen& AScreen, const std::string& AWindowClass, const std::string& AName,
                        const std::string& AStep) {
        const auto edit = [&](const Screen& s) -> const ScreenEntry* {
            const ScreenEntry* w = s.window(AWindowClass);
            return w ? NamedIn(s, *w, AName) : nullptr;
        };
        return ClickUntil(
            AScreen, edit,
            [&](const Screen& s) {
                const ScreenEntry* w = s.window(AWindowClass);
                const ScreenEntry* e = edit(s);
                return w && w->has("active") && e && e->has("focus");
            },
            AStep);
    }

    // The log-in window greeting the stand-in user, up over the terminal.
    static bool LogInWindowUp(const Screen& AScreen) {
        const ScreenEntry* w = AScreen.window("TLumoLogInForm");
        return w && w->has("exposed") && w->title == "iZelm登录" && AScreen.shows("尊敬的用户 王明，欢迎使用iZelm") &&
               PasswordBox(AScreen);
    }
    static const ScreenEntry* PasswordBox(const Screen& AScreen) {
        const ScreenEntry* w = AScreen.window("TLumoLogInForm");
        return w ? NamedIn(AScreen, *w, "edtPassword") : nullptr;
    }
    // The log-in window greeting the stand-in user, active with its password
    // box focused: one the user asked for takes the keys with no click on
    // it, so the password typed next goes into the box.
    static bool LogInWindowTaken(const Screen& AScreen) {
        const ScreenEntry* w = AScreen.window("TLumoLogInForm");
        const ScreenEntry* box = PasswordBox(AScreen);
        return LogInWindowUp(AScreen) && w->has("active") && box && box->has("focus");
    }
    Screen AskedLogInWindow(const std::string& AName) { return Step(AName, LogInWindowTaken); }
    // The log-in window that came up by itself: it leaves the activation
    // where the user was, so he asks for it ("IM" and Enter), which brings it
    // forward with the password box focused.
    Screen LogInWindow(const std::string& AName) {
        Screen s = Step(AName + "-up", [](const Screen& s) { return LogInWindowUp(s); });
        if (const ScreenEntry* w = s.window("TLumoLogInForm"); w && !w->has("active"))
            Command("im", "即时通讯");
        return AskedLogInWindow(AName);
    }
    // Closed through the window manager (Alt+F4, to the active window): the
    // log-on ends as by the window's own close button.
    void CloseLogInWindowByAltF4(const std::string& AName) {
        display->KeyNow(keys::F(4), keys::Alt);
        Step(AName, [](const Screen& s) { return !s.window("TLumoLogInForm"); });
    }
    // Its close button cancels the log-on.
    void CloseLogInWindow(const Screen& AScreen, const std::string& AName) {
        ClickNamed(AScreen, "btnClose");
        Step(AName, [](const Screen& s) { return !s.window("TLumoLogInForm"); });
    }
    // The password typed into the focused box and Enter: the log-on request
    // carries its digest, and the panel opens on its IM page. The log-on's
    // pending list (周琳's request, 孙浩's answer) opens once the server's
    // answer comes, over whatever window is up then, and a walk's later
    // click could land on it: it is closed here once it shows.
    Screen LogOnToPanel(const std::string& AName) {
        display->Type(testkit::standin::kPassword);
        display->Key(keys::Return);
        EXPECT_TRUE(testkit::waitFor([&] { return ImRequests(ImJournal(), "1570") >= 1; }, 40s))
            << ImLog(rig.UserFolder());
        Step(
            AName,
            [](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmLumoMain");
                return w && !s.window("TLumoLogInForm") && w->rect.right - w->rect.left == 1020;
            },
            60s);
        const Screen s = Step(
            AName + "-pending-list-up",
            [](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmIMQrySysInfo");
                return w && w->has("exposed");
            },
            60s);
        ClickNamedIn(s, "TfrmIMQrySysInfo", "btnClose");
        return Step(AName + "-pending-list-closed", [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmLumoMain");
            return w && !s.window("TfrmIMQrySysInfo");
        });
    }
    // The walk's start: the log-in window after the login, then the panel.
    Screen LoggedOnToPanel() {
        EXPECT_TRUE(testkit::waitFor([&] { return ImRequests(ImJournal(), "1571") >= 1; }, 90s))
            << ImLog(rig.UserFolder());
        LogInWindow("im-log-in-window");
        return LogOnToPanel("im-panel");
    }

    void ClickEntry(const ScreenEntry* AEntry, const Screen& AScreen, const std::string& AWhat, int AButton = 1) {
        ASSERT_TRUE(AEntry) << AWhat << "\n" << AScreen.raw();
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY(), AButton);
    }

    // The pop-up notices resting over the rectangle (the rig's notification
    // area has no place of its own on the screen) closed by their close
    // buttons, the latest first; the screen after.
    Screen CloseNoticesOver(const ScreenRect& ARect) {
        const auto over = [&](const Screen& s) -> const ScreenEntry* {
            for (const ScreenEntry* w : s.all("window", "TfrmRiser"))
                if (w->rect.left < ARect.right && ARect.left < w->rect.right && w->rect.top < ARect.bottom &&
                    ARect.top < w->rect.bottom)
                    return w;
            return nullptr;
        };
        for (int round = 0; round < 10; ++round) {
            const Screen s = Step("im-notices-" + std::to_string(round), [](const Screen&) { return true; });
            const ScreenEntry* notice = over(s);
            if (!notice)
                return s;
            const ScreenEntry* close = nullptr;
            for (int c : notice->children)
                for (int b : s.entries()[std::size_t(c)].children)
                    if (const ScreenEntry& e = s.entries()[std::size_t(b)];
                        e.values.count("name") && e.values.at("name") == "btnClose")
                        close = &e;
            if (!close) {
                ADD_FAILURE() << s.raw();
                return s;
            }
            const std::size_t before = s.all("window", "TfrmRiser").size();
            display->Click(close->rect.centreX(), close->rect.centreY());
            Step("im-notice-closed-" + std::to_string(round),
                 [&](const Screen& s) { return s.all("window", "TfrmRiser").size() < before; });
        }
        ADD_FAILURE() << "the notices over the tray did not end";
        return Screen();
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
