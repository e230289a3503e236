// The skinned chat window, offscreen: header, font bar and options, tool
// strip, emoticons, the side pane's widths, history queries and answers, a
// pasted picture travelling to another window, and the tabbed container.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "core/log/LogFiles.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/common/uIMSetOption.h"
#include "im/tests/IMTestSupport.h"
#include "im/ui/IMSkinImages.h"
#include "im/ui/ufrmIMChatBase.h"
#include "im/ui/ufrmIMChatContainer.h"
#include "im/ui/ufrmIMDialogFamily.h"
#include "im/ui/ufrmIMFileFrames.h"
#include "im/ui/ufrmIMMsgLog.h"
#include "testkit/WaitFor.h"

using namespace im;
using namespace im::ui;
namespace fs = std::filesystem;

namespace {

// A user folder with fresh options for each test.
struct Folder {
    imtest::IMFolder folder;
    Folder() { TIMSetOption::FreeIMSetOption(); }
    ~Folder() { TIMSetOption::FreeIMSetOption(); }
};

struct Query {
    std::uint32_t chat = 0;
    std::string begin, end;
    std::uint32_t tag = 0;
};

std::string bytesIn(const fs::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<TIMChatBaseForm> chat(TChatInfo AInfo, TChatWndMode AMode = twSingle) {
    auto f = std::make_unique<TIMChatBaseForm>(AInfo, nullptr, AMode);
    f->OwnName = [] { return std::string("张三"); };
    f->SelfId = 20001;
    return f;
}

}  // namespace

TEST(IMChatWindow, HeaderToolsFontOptionsAndItsPlace) {
    Folder f;
    TIMSetOption::CreateIMSetOption().SetIntOption("FontBackColor", 255);
    auto w = chat({20002, 3, ctPerson, "李静", "周报见附件"});
    EXPECT_EQ(w->Header().ChatInfo().Name, "李静");
    EXPECT_EQ(w->Header().ChatInfo().Sign, "周报见附件");

    // Three chats opened before: 45 pixels right of and below the centre,
    // never beyond the screen.
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    const int left = (s.width() - 630) / 2 + 45, top = (s.height() - 597) / 2 + 45;
    EXPECT_EQ(w->x() - s.left(), std::min(left, s.width() - 630));
    EXPECT_EQ(w->y() - s.top(), std::min(top, s.height() - 597));

    // "FontName" -1: Arial from the sorted list, its index stored.
    w->LoadFontSetting({"Courier", "Arial", "AAA Sans"});
    EXPECT_EQ(w->FontNames().currentText(), "Arial");
    EXPECT_EQ(TIMSetOption::CreateIMSetOption().GetIntOption("FontName"), 1);
    EXPECT_EQ(w->Font().Font_Face, "Arial");
    // The typed text's background whatever the option holds.
    EXPECT_EQ(w->Font().Font_BKColor, 16316664u);
    // A stored index is taken as it stands.
    TIMSetOption::CreateIMSetOption().SetIntOption("FontName", 2);
    TIMSetOption::CreateIMSetOption().SetIntOption("FontSize", 0);
    TIMSetOption::CreateIMSetOption().SetBooleanOption("FontBold", true);
    w->LoadFontSetting({"Courier", "Arial", "AAA Sans"});
    EXPECT_EQ(w->FontNames().currentText(), "Courier");
    EXPECT_EQ(w->Font().Font_Size, 1);  // "10 pt": HTML size 1
    EXPECT_TRUE(w->Font().Font_Bold);

    // The strip: the font bar's toggle, then the emoticons.
    ASSERT_EQ(w->ToolStrip().ButtonCount(), 2);
    EXPECT_EQ(w->ToolStrip().Button(0).Info.Hint, "字体");
    EXPECT_EQ(w->ToolStrip().Button(1).Info.Hint, "表情");
    w->show();
    EXPECT_TRUE(w->FontBar().isHidden());
    w->ToolStrip().ClickButton(0);
    EXPECT_FALSE(w->FontBar().isHidden());
    // A change on the bar reaches the options once the loop runs (2055).
    w->FontSizes().setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_EQ(TIMSetOption::CreateIMSetOption().GetIntOption("FontSize"), 4);
    EXPECT_EQ(w->Font().Font_Size, 5);

    w->SetIsConnect(false);
    EXPECT_EQ(w->FriendState().text(), QString::fromUtf8("与服务器断开连接。"));
    EXPECT_FALSE(w->FontBar().isEnabled());
    w->SetIsConnect(true);
    EXPECT_TRUE(w->FriendState().text().isEmpty());
}

TEST(IMChatWindow, TheSidePaneWidensAndNarrowsTheWindow) {
    Folder f;
    auto w = chat({20002, 0, ctPerson, "李静", ""});
    w->show();
    ASSERT_EQ(w->width(), 630);
    QLabel first("a"), second("b");
    w->OpenSidePage(&first, "一");
    EXPECT_EQ(w->width(), 905);
    w->OpenSidePage(&second, "二");  // not the first: no wider
    EXPECT_EQ(w->width(), 905);
    w->CloseSidePage(&first);
    EXPECT_EQ(w->width(), 905);
    w->CloseSidePage(&second);  // the last
    EXPECT_EQ(w->width(), 630);
    EXPECT_TRUE(w->SidePane().isHidden());

    // Never below 450.
    w->resize(500, 500);
    w->OpenSidePage(&first, "一");
    EXPECT_EQ(w->width(), 775);
    w->resize(600, 500);
    w->CloseSidePage(&first);
    EXPECT_EQ(w->width(), 450);
}

TEST(IMChatWindow, HistoryQueriesByKindDayAndAnswers) {
    Folder f;
    struct Case {
        TIMChatType type;
        int queries;
        std::uint32_t tag;
    };
    for (const Case& c : {Case{ctPerson, 1, 1}, Case{ctGroup, 1, 2}, Case{ctNone, 1, 1}, Case{ctTemp, 0, 0}}) {
        auto w = chat({77, 0, c.type, "组", ""});
        std::vector<Query> asked;
        w->OnQryHistoryMsg = [&](std::uint32_t id, const std::string& b, const std::string& e, std::uint32_t t) {
            asked.push_back({id, b, e, t});
        };
        w->ToggleHistory();
        ASSERT_EQ(int(asked.size()), c.queries) << int(c.type);
        if (c.queries) {
            EXPECT_EQ(asked[0].tag, c.tag);
            EXPECT_EQ(asked[0].chat, 77u);
        }
    }

    auto w = chat({20002, 0, ctPerson, "李静", ""});
    w->show();
    std::vector<Query> asked;
    w->OnQryHistoryMsg = [&](std::uint32_t id, const std::string& b, const std::string& e, std::uint32_t t) {
        asked.push_back({id, b, e, t});
    };
    w->HistoryTimer().setInterval(30);  // the 10 s wait, shortened
    w->ToggleHistory();
    EXPECT_EQ(w->width(), 905);
    EXPECT_EQ(w->SidePages().tabText(0), QString::fromUtf8("消息记录"));
    auto& page = static_cast<TPageMsgLogDisplayer&>(*w->MsgLogDisplayer());
    ASSERT_EQ(asked.size(), 1u);
    // The servers' day (UTC+8), which the history is kept by.
    const std::string day = std::to_string(core::log::yyyymmdd(core::log::utc8(IMWallClock()())));
    EXPECT_EQ(asked[0].begin, day + " 000000");
    EXPECT_EQ(asked[0].end, day + " 235959");
    EXPECT_FALSE(page.Frame().QueryButton().isEnabled());
    // No answer: the button comes back when the wait ends.
    EXPECT_TRUE(testkit::waitFor([&] {
        QApplication::processEvents();
        return page.Frame().QueryButton().isEnabled();
    }));

    // A chosen period: the first day from 000000, the last to 235959.
    page.Frame().SetDates(QDate(2024, 1, 5), QDate(2024, 1, 7));
    QTest::mouseClick(&page.Frame().QueryButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].begin, "20240105 000000");
    EXPECT_EQ(asked[1].end, "20240107 235959");

    auto answer = std::make_unique<THistoryMsgStruct>();
    answer->ChatId = 20002;
    answer->MsgList = {{20002, 20001, "20240105 093000", "早<script>x()</script>"},
                       {20001, 20002, "20240105 093100", "你好"},
                       {555, 20001, "20240105 093200", "无名者"}};
    w->ReceiveHistory(std::move(answer));
    const QString shown = page.Frame().View().toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("2024-01-05 09:30:00 李静早"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("张三你好"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8("无名者")));
    EXPECT_EQ(page.Frame().View().BodyHtml().find("script"), std::string::npos);
    EXPECT_TRUE(page.Frame().QueryButton().isEnabled());
    w->ReceiveHistory(std::make_unique<THistoryMsgStruct>());  // no records: the display stays
    EXPECT_TRUE(page.Frame().View().toPlainText().contains(QString::fromUtf8("张三你好")));

    // Searching: the find button follows the matches.
    page.Frame().FindEdit().setText(QString::fromUtf8("你好"));
    EXPECT_TRUE(page.Frame().FindButton().isEnabled());
    int ends = 0;
    page.Frame().ShowEndOfHistory = [&] { ++ends; };
    page.Frame().FindNext();
    EXPECT_EQ(ends, 1);

    w->ToggleHistory();  // closes: the window narrows again
    EXPECT_EQ(w->width(), 630);
    w->ToggleHistory();  // opens again without asking
    EXPECT_EQ(asked.size(), 2u);

    // Chats in tabs: a pane over the window, of its size, with 返回.
    auto tabbed = chat({20002, 0, ctPerson, "李静", ""}, twInplace);
    tabbed->resize(700, 560);
    tabbed->show();
    tabbed->ToggleHistory();
    auto& pop = static_cast<TPopMsgLogDisplayer&>(*tabbed->MsgLogDisplayer());
    EXPECT_TRUE(pop.Pane().isVisible());
    EXPECT_EQ(pop.Pane().size(), QSize(700, 560));
    EXPECT_EQ(tabbed->width(), 700);
    QTest::mouseClick(&pop.Frame().ReturnButton(), Qt::LeftButton);
    EXPECT_FALSE(pop.Pane().isVisible());
}

TEST(IMChatWindow, EmoticonsGoIntoTheInputAndTakeTheKeysWhileOpen) {
    Folder f;
    auto w = chat({20002, 0, ctPerson, "李静", ""});
    std::vector<std::string> sent;
    w->OnSendChatMsg = [&](std::uint32_t, const std::string&, const std::string& t, std::uint32_t) {
        sent.push_back(t);
    };
    w->show();
    w->ToolStrip().ClickButton(1);
    ASSERT_TRUE(w->EmoticonsOpen());
    QTest::keyClick(&w->HtmlWriter(), Qt::Key_Return);  // the picker's: nothing sent
    EXPECT_TRUE(sent.empty());
    w->InsertEmoticon("emote3.bmp");
    w->EmoticonPanel()->Close();
    EXPECT_FALSE(w->EmoticonsOpen());
    QTest::keyClick(&w->HtmlWriter(), Qt::Key_Return);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("IM-SY\\emote3.bmp"), std::string::npos) << sent[0];
}

// A pastes a bitmap and sends it; B's view waits with wait.gif until the
// picture arrives in its temporary folder.
TEST(IMChatWindow, APastedPictureWaitsThenShowsAtThePeer) {
    Folder f;
    auto a = chat({20002, 0, ctPerson, "李静", ""});
    auto b = chat({20001, 0, ctPerson, "张三", ""});
    std::string text;
    a->OnSendChatMsg = [&](std::uint32_t, const std::string&, const std::string& t, std::uint32_t) { text = t; };
    std::vector<std::pair<fs::path, std::string>> pictures;
    a->OnSendPicture = [&](const fs::path& p, const std::string& n) { pictures.emplace_back(p, n); };
    a->show();

    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(QColor(200, 30, 60));
    auto* mime = new QMimeData;
    mime->setImageData(bitmap);
    QApplication::clipboard()->setMimeData(mime);
    QTest::keyClick(&a->HtmlWriter(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(a->HtmlWriter().InnerHtml().find("<IMG"), std::string::npos);
    QTest::keyClick(&a->HtmlWriter(), Qt::Key_Return);
    ASSERT_EQ(pictures.size(), 1u);
    const std::string name = pictures[0].second;
    EXPECT_NE(text.find("IM-TE\\" + name), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(pictures[0].first));

    // The transfer takes the picture away and brings it into B's folder later.
    const fs::path held = fs::path(f.folder.dir().path()) / "held.png";
    fs::rename(IMTempDir() / name, held);
    auto rec = std::make_unique<TIMSendMsgInfoRec>();
    rec->MsgSendName = "李静";
    rec->MsgInfo = text;
    b->DisplayAMsg(std::move(rec), true);
    EXPECT_NE(b->HtmlSender().BodyHtml().find("wait.gif"), std::string::npos);
    b->AddPictureTransfer("{T1}", IMTempDir() / name);
    fs::rename(held, IMTempDir() / name);
    b->PictureTransferEnded("{T1}", true);
    const std::string body = b->HtmlSender().BodyHtml();
    EXPECT_EQ(body.find("wait.gif"), std::string::npos) << body;
    EXPECT_NE(body.find(name), std::string::npos);
    EXPECT_EQ(b->PictureTransfers(), 0u);
    // A failed transfer only goes from the list.
    b->AddPictureTransfer("{T2}", IMTempDir() / "other.png");
    b->PictureTransferEnded("{T2}", false);
    EXPECT_EQ(b->PictureTransfers(), 0u);
}

// The own pictures of a sent message travel from the temporary folder under
// their tags: a bitmap byte for byte, any other picture as a JPEG of
// quality 100, as a pasted bitmap does.
TEST(IMChatWindow, OwnPicturesTravelAsJpegsABitmapAsItIs) {
    Folder f;
    auto a = chat({20002, 0, ctPerson, "李静", ""});
    std::string text;
    a->OnSendChatMsg = [&](std::uint32_t, const std::string&, const std::string& t, std::uint32_t) { text = t; };
    std::vector<std::pair<fs::path, std::string>> pictures;
    a->OnSendPicture = [&](const fs::path& p, const std::string& n) { pictures.emplace_back(p, n); };
    a->show();
    const fs::path dir = f.folder.dir().path();
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(QColor(30, 120, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "图.png").string()), "PNG"));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / "图.bmp").string()), "BMP"));
    ASSERT_TRUE(a->HtmlWriter().InsertImage(QString::fromStdString((dir / "图.png").string())));
    ASSERT_TRUE(a->HtmlWriter().InsertImage(QString::fromStdString((dir / "图.bmp").string())));
    a->DoSendMsg();
    ASSERT_EQ(pictures.size(), 2u);
    const auto formatOf = [](const fs::path& p) { return QImageReader(QString::fromStdString(p.string())).format(); };
    EXPECT_EQ(pictures[0].first, IMTempDir() / pictures[0].second);
    EXPECT_EQ(fs::path(pictures[0].second).extension(), ".jpg");
    EXPECT_EQ(formatOf(pictures[0].first), "jpeg");
    EXPECT_EQ(fs::path(pictures[1].second).extension(), ".bmp");
    EXPECT_EQ(bytesIn(pictures[1].first), bytesIn(dir / "图.bmp"));
    // The text names each by its tag; the own view shows both.
    for (const auto& [file, name] : pictures)
        EXPECT_NE(text.find("IM-TE\\" + fs::path(name).stem().string()), std::string::npos) << text;
    EXPECT_EQ(a->HtmlSender().BodyHtml().find("wait.gif"), std::string::npos);

    // A pasted bitmap goes into the input as a JPEG.
    QImage bitmap(20, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    auto* mime = new QMimeData;
    mime->setImageData(bitmap);
    QApplication::clipboard()->setMimeData(mime);
    pictures.clear();
    QTest::keyClick(&a->HtmlWriter(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&a->HtmlWriter(), Qt::Key_Return);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(fs::path(pictures[0].second).extension(), ".jpg");
    EXPECT_EQ(formatOf(pictures[0].first), "jpeg");
}

// In place the transfer list pops up inside the page: at (300, 100), or
// ending 10 pixels before a narrow window's edge; it grows with its frames
// and goes with the last one.
TEST(IMChatWindow, InPlaceTheTransfersPopUpInsideThePage) {
    Folder f;
    QWidget page;
    auto w = chat({20002, 0, ctPerson, "李静", ""}, twInplace);
    w->setParent(&page);
    page.resize(640, 560);
    w->resize(640, 560);
    page.show();
    w->show();
    auto* first = new TIMFileSendFrame(1000, "a.txt");
    w->AddTransferFrame(first);
    TTagPopPanel* pop = w->TransferPopUp();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isVisible());
    EXPECT_TRUE(pop->isAncestorOf(first));
    EXPECT_EQ(w->SidePages().count(), 0);
    EXPECT_TRUE(w->SidePane().isHidden());
    EXPECT_EQ(pop->geometry().topLeft(), QPoint(300, 100));
    EXPECT_EQ(pop->width(), 270 + 12);
    const int one = pop->height();
    auto* second = new TIMFileReceiverFrame(2000, "b.txt", f.folder.dir().path());
    w->AddTransferFrame(second);
    EXPECT_GT(pop->height(), one);
    EXPECT_EQ(w->TransferFrameCount(), 2);
    w->resize(500, 560);
    w->RemoveTransferFrame(first);
    delete first;
    EXPECT_TRUE(pop->isVisible());
    EXPECT_EQ(pop->geometry().right() + 1, 500 - 10);
    w->RemoveTransferFrame(second);
    delete second;
    EXPECT_FALSE(pop->isVisible());
    EXPECT_EQ(w->TransferFrameCount(), 0);
}

TEST(IMChatContainer, PagesTabsTheEmptyFrameAndIdSwaps) {
    Folder f;
    QWidget host;
    host.resize(700, 600);
    TIMChatContainer c;
    std::map<std::uint32_t, TIMChatBaseForm*> forms;
    std::map<std::uint32_t, int> cleared;
    c.OnGetChatFormEvent = [&](std::uint32_t id, bool remove) -> TIMChatBaseForm* {
        const auto it = forms.find(id);
        if (it == forms.end())
            return nullptr;
        TIMChatBaseForm* form = it->second;
        if (remove)
            forms.erase(it);
        return form;
    };
    c.SetParent(&host);
    host.show();
    EXPECT_EQ(c.GetFrontChatId(), 0u);
    EXPECT_TRUE(c.InitFrame()->isVisible());

    auto open = [&](std::uint32_t id, const char* name) {
        auto* form = new TIMChatBaseForm({id, 0, ctPerson, name, ""});
        forms[id] = form;
        form->OnClearPopMsg = [&cleared, id] { ++cleared[id]; };
        c.ShowFront(form);
        return form;
    };
    open(5, "李静");
    EXPECT_FALSE(c.InitFrame()->isVisible());
    EXPECT_TRUE(c.ChatContainer()->isVisible());
    open(9, "王明");
    open(12, "赵敏");
    EXPECT_EQ(c.PageCount(), 3);
    EXPECT_EQ(c.Tabs().TabCount(), 3);
    EXPECT_EQ(c.Tabs().Tab(2).Tag, 12);  // a new chat at the end
    EXPECT_EQ(c.Tabs().Tab(2).Caption, "赵敏");
    EXPECT_EQ(c.GetFrontChatId(), 12u);
    EXPECT_EQ(forms[12]->ChatMode(), twInplace);
    QApplication::processEvents();
    cleared.clear();

    // An open chat: its tab and page come forward and it is told (2073).
    c.ShowFront(forms[5]);
    EXPECT_EQ(c.GetFrontChatId(), 5u);
    EXPECT_EQ(c.Tabs().SelectedIndex(), 0);
    EXPECT_TRUE(forms[5]->isVisible());
    EXPECT_EQ(cleared[5], 0);  // posted, not yet run
    QApplication::processEvents();
    EXPECT_EQ(cleared[5], 1);
    EXPECT_EQ(c.PageCount(), 3);

    c.CheckIdChange(5, 9);
    EXPECT_EQ(c.PageTag(0), 9u);
    EXPECT_EQ(c.PageTag(1), 5u);
    EXPECT_EQ(c.Tabs().Tab(0).Tag, 9);
    EXPECT_EQ(c.Tabs().Tab(1).Tag, 5);
    c.CheckIdChange(9, 5);
    c.CheckIdChange(12, 40);  // only one side: it takes the new id
    EXPECT_EQ(c.PageTag(2), 40u);
    c.CheckIdChange(40, 12);

    // The tab's close: the owner forgets the window, its page goes.
    QPointer<TIMChatBaseForm> gone = forms[5];
    c.Tabs().TabActionEvent(taDelete, 5);
    EXPECT_EQ(c.PageCount(), 2);
    EXPECT_EQ(c.GetFrontChatId(), 9u);  // the next tab came forward
    EXPECT_FALSE(forms.count(5));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    c.DeleteAPage(forms[9], -1);
    forms.erase(9);
    c.DeleteAPage(forms[12], c.PageIndexOf(12));
    forms.erase(12);
    EXPECT_EQ(c.PageCount(), 0);
    EXPECT_EQ(c.GetFrontChatId(), 0u);
    EXPECT_TRUE(c.InitFrame()->isVisible());
    EXPECT_FALSE(c.ChatContainer()->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A link lost with three chats open on the panel's tabs: one box, from the
// chat the user is in (the pages behind their tabs and the other chats
// only say so in their state line), and it goes when the link returns.
// The user in none of the chats gets none from them.
TEST(IMChatContainer, ALinkLossGivesOneBoxThatGoesWhenTheLinkReturns) {
    Folder f;
    QWidget host;
    host.resize(700, 600);
    QLineEdit elsewhere(&host);
    TIMChatContainer c;
    std::map<std::uint32_t, TIMChatBaseForm*> forms;
    c.OnGetChatFormEvent = [&](std::uint32_t id, bool remove) -> TIMChatBaseForm* {
        const auto it = forms.find(id);
        if (it == forms.end())
            return nullptr;
        TIMChatBaseForm* form = it->second;
        if (remove)
            forms.erase(it);
        return form;
    };
    c.SetParent(&host);
    host.show();
    for (const auto& [id, name] : {std::pair{5u, "李静"}, {9u, "王明"}, {12u, "赵敏"}}) {
        forms[id] = new TIMChatBaseForm({id, 0, ctPerson, name, ""});
        c.ShowFront(forms[id]);
    }
    QApplication::setActiveWindow(&host);
    const auto boxes = [] {
        QApplication::processEvents();
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox*>(w) && w->isVisible() &&
                 static_cast<QMessageBox*>(w)->text() == QString::fromUtf8("与服务器断开连接。");
        return n;
    };
    const auto link = [&](bool AUp) {
        for (const auto& [id, form] : forms)
            form->SetIsConnect(AUp);
    };
    for (const bool inAChat : {true, false}) {
        SCOPED_TRACE(inAChat);
        if (inAChat)
            forms[12]->HtmlWriter().setFocus();
        else
            elsewhere.setFocus();
        ASSERT_TRUE(testkit::waitFor([&] {
            QApplication::processEvents();
            return QApplication::activeWindow() == &host;
        }));
        link(false);
        EXPECT_EQ(boxes(), inAChat ? 1 : 0);
        for (const auto& [id, form] : forms)
            EXPECT_EQ(form->FriendState().text(), QString::fromUtf8("与服务器断开连接。")) << id;
        link(true);
        EXPECT_TRUE(testkit::waitFor([&] { return boxes() == 0; }));
        QApplication::setActiveWindow(&host);
    }
    for (auto it = forms.begin(); it != forms.end();)
        c.DeleteAPage((it++)->second, -1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(IMChatWindow, TheShippedSkinGivesTheTabsBackgroundAndButtons) {
    Folder f;
    TIMChatContainer c;
    for (int kind = 0; kind <= 8; ++kind)
        EXPECT_TRUE(c.HasTabImage(kind)) << kind;
    const TConfigerData& skin = TConfigerData::CreateConfigData();
    EXPECT_TRUE(GetConfigImage(skin, "TIMChatContainer", "imgback"));
    for (const char* name : {"img_background", "img_font", "img_emotion"})
        EXPECT_TRUE(SkinPicture(skin, {"TIMChatBaseForm", "toolbutton", name})) << name;
    for (const char* name : {"img_chat_close_normal", "img_chat_send_focus"})
        EXPECT_TRUE(SkinPicture(skin, {"chatbutton", name})) << name;
    auto w = chat({1, 0, ctPerson, "x", ""});
    EXPECT_TRUE(w->ToolStrip().Button(0).Info.FirstImage());
    EXPECT_FALSE(w->SendButton().icon().isNull());
}
