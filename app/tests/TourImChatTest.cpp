// The walks of the IM's chats in the event and notice panel: the search box
// opening a chat with 李静, her typing notice and answer, the group page's
// chat with its members, the own signature edited in the band, and the
// screen capture onto the clipboard; then a chat with 李静 from the friend
// list with her picture, her file and the day's history.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/tests/TourImKit.h"
#include "testkit/standin/ImChatPeer.h"
#include "testkit/standin/StandinServers.h"

namespace apptest::tour {
namespace {

// The widgets of a class inside a window, in the dump's order.
std::vector<const ScreenEntry*> WidgetsIn(const Screen& AScreen, const ScreenEntry* AWindow, std::string_view AClass) {
    std::vector<const ScreenEntry*> out;
    if (!AWindow)
        return out;
    for (const ScreenEntry* e : AScreen.all("widget", AClass))
        if (Inside(AScreen, *e, *AWindow))
            out.push_back(e);
    return out;
}

// The widget of that class inside the window whose text is exactly AText.
const ScreenEntry* WidgetWithText(const Screen& AScreen, const ScreenEntry* AWindow, std::string_view AClass,
                                  const std::string& AText) {
    for (const ScreenEntry* e : WidgetsIn(AScreen, AWindow, AClass))
        if (e->text == AText)
            return e;
    return nullptr;
}

// A file below the folder (at any depth) in a folder of that name, of that
// name or extension and size.
bool FileBelow(const std::filesystem::path& AFolder, const std::string& AIn, const std::string& ANameOrExtension,
               std::uintmax_t ASize) {
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(AFolder, ec)) {
        const std::filesystem::path& p = f.path();
        if (f.is_regular_file(ec) && p.parent_path().filename() == AIn &&
            (p.filename() == ANameOrExtension || p.extension() == ANameOrExtension) && f.file_size(ec) == ASize)
            return true;
    }
    return false;
}

// The journal's lines that start with the command and hold the text.
int JournalLines(const std::filesystem::path& AJournal, const std::string& ACommand, const std::string& AText) {
    int n = 0;
    for (const std::string& line : FileLines(AJournal))
        n += line.rfind(ACommand + " ", 0) == 0 && line.find(AText) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(TourImLogOn, SearchAChatAGroupTheSignatureAndACapture) {
    const auto journal = ImJournal();
    LoggedOnToPanel();

    // The contact area: the search box with its prompt.
    Screen s = Step(
        "im-contacts",
        [](const Screen& s) {
            const ScreenEntry* box = Named(s, "edtHistorySearch");
            return box && box->text == "搜索你的好友或者群组" && !box->has("disabled");
        },
        60s);
    const ScreenEntry* box = Named(s, "edtHistorySearch");
    ASSERT_TRUE(box) << s.raw();
    display->Click(box->rect.centreX(), box->rect.centreY());
    display->Type("lj");
    // 李静's pinyin initials: the list above the box offers her with her signature.
    s = Step("im-search-lj", [](const Screen& s) {
        const ScreenEntry* box = Named(s, "edtHistorySearch");
        const ScreenEntry* list = s.window("TfrmSearchSmart");
        if (!box || !list || box->text != "lj" || !box->has("focus") || list->rect.bottom > box->rect.top)
            return false;
        for (const ScreenEntry* item : s.all("item"))
            if (Inside(s, *item, *list))
                return item->text.rfind("李静  (", 0) == 0 && item->has("current");
        return false;
    });
    display->Key(keys::Return);
    s = Step(
        "im-chat-by-search", [](const Screen& s) { return Chat(s, "与李静聊天") && !s.window("TfrmSearchSmart"); },
        30s);

    // A line to her: sent with Enter, journaled; she types, then answers.
    display->Type("周报收到了吗？");
    display->Key(keys::Return);
    ASSERT_TRUE(testkit::waitFor([&] { return JournalLines(journal, "1517", "周报收到了吗？") >= 1; }, 20s))
        << ImLog(rig.UserFolder());
    Step(
        "im-li-jing-typing",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            return chat && ShowsBelow(s, chat, "李静 正在输入");
        },
        20s);
    Step(
        "im-li-jing-answers",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            return chat && ShowsBelow(s, chat, "周报收到了吗？") && ShowsBelow(s, chat, "周报在这里");
        },
        30s);

    // The group page by its button; a double click on the group opens its chat.
    s = Step("im-panel-again", [](const Screen& s) { return Named(s, "img_page_group") != nullptr; });
    ClickNamed(s, "img_page_group");
    s = Step("im-group-page", [](const Screen& s) {
        const ScreenEntry* tree = Named(s, "GroupTree");
        return tree && s.textCell("价值投资交流群", tree);
    });
    const ScreenEntry* group = s.textCell("价值投资交流群", Named(s, "GroupTree"));
    ASSERT_TRUE(group) << s.raw();
    display->DoubleClick(group->rect.centreX(), group->rect.centreY());
    // Its page in the panel; "群成员" in its header pops the members up
    // under their count, 李静 among them.
    s = Step(
        "im-group-chat-page",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "价值投资交流群");
            return chat && NamedBelow(s, *chat, "img_groupmember");
        },
        30s);
    ClickEntry(NamedBelow(s, *Chat(s, "价值投资交流群"), "img_groupmember"), s, "img_groupmember");
    s = Step(
        "im-group-chat",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "价值投资交流群");
            const ScreenEntry* members = chat ? WidgetBelow(s, *chat, "TIMChatListFrame") : nullptr;
            const ScreenEntry* count = members ? Named(s, "lblMemCount") : nullptr;
            return chat && members && count && count->text.rfind(" 群成员(", 0) == 0 && s.shows(*members, "李静") &&
                   s.shows(*members, "王明");
        },
        30s);

    // The own signature in the band: a click makes it editable, Enter
    // publishes the new one, and the band shows it.
    const auto band = [](const Screen& s) { return s.first("widget", "TIMLumoUserInfo"); };
    // The band's labels: the name, then the signature (the user's own,
    // or "编辑我的签名" without one).
    const auto signature = [band](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* last = nullptr;
        for (const ScreenEntry* l : WidgetsIn(s, band(s), "QLabel"))
            if (!l->text.empty())
                last = l;
        return last;
    };
    s = Step("im-band", [&](const Screen& s) { return signature(s) && signature(s)->text == "专注价值投资"; });
    const ScreenEntry* sign = signature(s);
    ASSERT_TRUE(sign) << s.raw();
    display->Click(sign->rect.left + 20, sign->rect.centreY());
    s = Step("im-signature-editor", [&](const Screen& s) {
        const ScreenEntry* b = band(s);
        for (const ScreenEntry* e : WidgetsIn(s, b, "QLineEdit"))
            if (e->has("focus"))
                return true;
        return false;
    });
    // The editor holds the old signature, selected or not: it goes first.
    display->Key('a', keys::Control);
    display->Type("今天看盘");
    display->Key(keys::Return);
    ASSERT_TRUE(testkit::waitFor([&] { return JournalLines(journal, "1651", "signature=今天看盘") >= 1; }, 20s))
        << ImLog(rig.UserFolder());
    Step("im-signature-shown", [&](const Screen& s) {
        const ScreenEntry* l = signature(s);
        return l && l->text == "今天看盘" && WidgetsIn(s, band(s), "QLineEdit").empty();
    });

    // Ctrl+Shift+X freezes the screen; a rectangle dragged over it rests
    // with its tool bar, whose "完成" puts the picture on the clipboard.
    display->Key('x', keys::Control, keys::Shift);
    s = Step("im-capture", [](const Screen& s) {
        const ScreenEntry* w = s.window("TScreenCutForm");
        return w && w->rect.left == 0 && w->rect.top == 0;
    });
    display->Drag(100, 100, 300, 250);
    // At rest the selection's tool bar hangs below its right edge: four
    // 24-pixel buttons ending at x 300 from y 250, "完成" the last; the
    // mouse over it shows its hint.
    display->Move(288, 262);
    s = Step("im-capture-tool-bar", [](const Screen& s) { return s.textCell("完成") != nullptr; });
    display->Click(288, 262);
    Step("im-capture-done", [](const Screen& s) {
        return !s.window("TScreenCutForm") && s.first("clipboard") && s.first("clipboard")->values.count("image") &&
               s.first("clipboard")->values.at("image") == "201x151";
    });
}

// A chat with 李静 from the friend list: "你好" goes to her and into the
// history; her answer carries a picture that waits, then shows, and her
// offer of "行业周报.pdf" is received whole from the transfer page; the
// history page shows the day's lines.
TEST_F(TourImLogOn, AChatWithLiJingWithHerPictureFileAndHistory) {
    const auto journal = ImJournal();
    LoggedOnToPanel();
    Screen s = Step(
        "im-friends",
        [](const Screen& s) {
            const ScreenEntry* list = Named(s, "FrdTeamList");
            return list && s.textCell("李静", list);
        },
        60s);
    const ScreenEntry* liJing = s.textCell("李静", Named(s, "FrdTeamList"));
    ASSERT_TRUE(liJing) << s.raw();
    display->DoubleClick(liJing->rect.centreX(), liJing->rect.centreY());
    s = Step(
        "im-chat",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            return chat && s.textCell("李静", chat) && s.textCell("李静的签名", chat);
        },
        30s);

    // "你好" and Enter: the line goes to her and into the message log.
    display->Type("你好");
    display->Key(keys::Return);
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            return JournalLines(journal, "1517 10001", "你好") >= 1 && JournalLines(journal, "1800 10001", "你好") >= 1;
        },
        20s))
        << ImLog(rig.UserFolder());

    // Her answer under her name; its picture comes through the relay into
    // the temporary folder and replaces the waiting one.
    s = Step(
        "im-her-answer",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            return chat && ShowsBelow(s, chat, "你好") && ShowsBelow(s, chat, "周报在这里，图是本周的行业涨幅");
        },
        30s);
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            return FileBelow(rig.UserFolder(), "Temp", ".bmp", testkit::standin::ImChatPeer::pictureBytes().size());
        },
        30s))
        << ImLog(rig.UserFolder());
    // Whole, her picture replaces the waiting one in the conversation.
    Step("im-her-picture", [](const Screen& s) {
        const ScreenEntry* chat = Chat(s, "与李静聊天");
        const ScreenEntry* view = chat ? WidgetBelow(s, *chat, "TIMMsgDisplay") : nullptr;
        if (!view || !view->values.count("pictures"))
            return false;
        const std::string& pictures = view->values.at("pictures");
        return pictures.find(".bmp") != std::string::npos && pictures.find("wait.gif") == std::string::npos;
    });

    // Her file waits in the transfer list that pops up over her chat; "接收"
    // brings it whole.
    s = Step(
        "im-her-file",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            return chat && WidgetBelow(s, *chat, "TTagPopPanel") && WidgetWithText(s, chat, "QLabel", "行业周报.pdf") &&
                   WidgetWithText(s, chat, "QPushButton", "接收");
        },
        30s);
    const ScreenEntry* accept = WidgetWithText(s, Chat(s, "与李静聊天"), "QPushButton", "接收");
    ASSERT_TRUE(accept) << s.raw();
    display->Click(accept->rect.centreX(), accept->rect.centreY());
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            return FileBelow(rig.UserFolder(), "ReceiveFile", "行业周报.pdf",
                             testkit::standin::ImChatPeer::fileBytes().size());
        },
        30s))
        << ImLog(rig.UserFolder());
    s = Step(
        "im-file-received",
        [](const Screen& s) { return ShowsBelow(s, Chat(s, "与李静聊天"), "行业周报.pdf(接收成功)"); }, 30s);

    // "消息记录" opens the history over the chat; "查询" shows the day: the
    // morning's lines, "你好" and her answer.
    ClickNamed(s, "img_log");
    s = Step("im-history", [](const Screen& s) {
        const ScreenEntry* chat = Chat(s, "与李静聊天");
        return chat && WidgetBelow(s, *chat, "TIMMsgLogFrame") && WidgetWithText(s, chat, "QPushButton", "查询");
    });
    const ScreenEntry* query = WidgetWithText(s, Chat(s, "与李静聊天"), "QPushButton", "查询");
    ASSERT_TRUE(query) << s.raw();
    display->Click(query->rect.centreX(), query->rect.centreY());
    Step(
        "im-history-of-today",
        [](const Screen& s) {
            const ScreenEntry* chat = Chat(s, "与李静聊天");
            const ScreenEntry* log = chat ? WidgetBelow(s, *chat, "TIMMsgLogFrame") : nullptr;
            return log && ShowsBelow(s, log, "晨会纪要") && ShowsBelow(s, log, "你好") &&
                   ShowsBelow(s, log, "周报在这里");
        },
        30s);
}

}  // namespace apptest::tour
