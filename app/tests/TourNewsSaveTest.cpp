// A news item opened from the information centre's titles is saved as text:
// the file holds the item's header lines and its server page's text, read
// as plain text (no markup), and the window stays usable.
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {

TEST_F(Tour, ANewsItemIsSavedAsText) {
    Screen s = Step(
        "news-save-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    Command("news", "财经新闻");
    // The first title row: its sequence number "1" in the titles grid.
    const auto firstRow = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* grid = WidgetIn(s, "TZrF9DataGridView", "TfrmFinaQuoltMainPage");
        if (!grid)
            return nullptr;
        for (const ScreenEntry* t : s.textEntries(*grid))
            if (t->text == "1" && t->rect.width() > 0)
                return t;
        return nullptr;
    };
    s = Step("news-save-titles", [&](const Screen& s) { return firstRow(s) != nullptr; });
    ASSERT_TRUE(firstRow(s)) << s.raw();
    // Its title, right of the number.
    const ScreenEntry* title = nullptr;
    const ScreenEntry* grid = WidgetIn(s, "TZrF9DataGridView", "TfrmFinaQuoltMainPage");
    for (const ScreenEntry* t : s.textEntries(*grid))
        if (t->rect.left > firstRow(s)->rect.right + 60 &&
            std::abs(t->rect.centreY() - firstRow(s)->rect.centreY()) < 4 && t->text.size() > 6 &&
            (!title || t->text.size() > title->text.size()))
            title = t;
    ASSERT_TRUE(title) << s.raw();
    const std::string titleText = title->text;
    display->DoubleClick(title->rect.centreX(), title->rect.centreY());
    const auto saveButton = [](const Screen& s) -> const ScreenEntry* {
        if (!s.window("TfrmFinaContent"))
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == "保存内容" && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("news-save-content-window", [&](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmFinaContent");
        return saveButton(s) && w->has("active") && !w->title.empty();
    });
    ASSERT_TRUE(saveButton(s)) << s.raw();
    // The window is captioned by the item's title.
    const std::string caption = s.window("TfrmFinaContent")->title;
    EXPECT_EQ(caption, titleText);
    display->Click(saveButton(s)->rect.centreX(), saveButton(s)->rect.centreY());
    s = Step("news-save-menu", [](const Screen& s) { return MenuWith(s, "保存为文本") != nullptr; });
    PickMenuEntry(s, "保存为文本");
    if (HasFatalFailure())
        return;
    s = Step("news-save-dialog", [](const Screen& s) { return FileDialogNameBox(s) != nullptr; });
    const std::filesystem::path file = rig.UserFolder() / "news-item.txt";
    std::filesystem::remove(file);
    display->Key('a', keys::Control);
    display->Type(file.string());
    Step("news-save-name",
         [&](const Screen& s) { return FileDialogNameBox(s) && FileDialogNameBox(s)->text == file.string(); });
    display->Key(keys::Return);
    ASSERT_TRUE(testkit::waitFor(
        [&] {
            std::error_code ec;
            return std::filesystem::file_size(file, ec) > 0 && !ec;
        },
        20s))
        << "no " << file;
    s = Step("news-saved", [](const Screen& s) {
        return !s.window("QFileDialog") && !s.window("QMessageBox") && s.window("TfrmFinaContent");
    });
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Caption, source, date, two empty lines, then the page's text: the
    // stand-in's page repeats the caption as a heading and names the
    // company's news text.
    EXPECT_EQ(text.rfind(caption + "\n来源：", 0), 0u) << text;
    const std::size_t body = text.find("\n\n\n");
    ASSERT_NE(body, std::string::npos) << text;
    EXPECT_EQ(text.find(caption, body), body + 3) << text;
    EXPECT_NE(text.find("相关资讯正文。", body), std::string::npos) << text;
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
    display->Key(keys::Escape);
    Step("news-save-window-closed", [](const Screen& s) { return !s.window("TfrmFinaContent"); });
}

const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

// 公司公告: a bulletin chosen, 打开预览 shows its date and security beside
// its text in the page's preview, and 取消预览 hides it again.
TEST_F(Tour, ABulletinsPreviewShowsItsSecurityAndText) {
    Step(
        "bulletin-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("report", "公司公告");
    const auto firstRow = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* grid : s.all("widget", "TZrF9DataGridView"))
            for (const ScreenEntry* t : s.textEntries(*grid))
                if (t->text == "1" && t->rect.width() > 0)
                    return t;
        return nullptr;
    };
    Screen s = Step("bulletin-titles", [&](const Screen& s) { return firstRow(s) != nullptr; });
    ASSERT_TRUE(firstRow(s)) << s.raw();
    display->Click(firstRow(s)->rect.centreX(), firstRow(s)->rect.centreY());
    const auto button = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("bulletin-preview-button", [&](const Screen& s) { return button(s, "打开预览") != nullptr; });
    display->Click(button(s, "打开预览")->rect.centreX(), button(s, "打开预览")->rect.centreY());
    // The preview's header: a caption label, then its value.
    const auto after = [](const Screen& s, const std::string& ACaption) -> const ScreenEntry* {
        const std::vector<const ScreenEntry*> labels = s.all("widget", "QLabel");
        for (std::size_t i = 0; i + 1 < labels.size(); ++i)
            if (labels[i]->text == ACaption && labels[i]->rect.width() > 0)
                return labels[i + 1];
        return nullptr;
    };
    s = Step("bulletin-preview", [&](const Screen& s) {
        const ScreenEntry* caption = after(s, "标题:");
        const ScreenEntry* date = after(s, "公告日期:");
        const ScreenEntry* unit = after(s, "相关证券:");
        if (!button(s, "取消预览") || !caption || caption->text.empty() || !date || date->text.size() != 10 || !unit)
            return false;
        // The security as its code and name; the text the bulletin's.
        const ScreenEntry* page = Document(s, caption->text);
        return unit->text.find('[') != std::string::npos && unit->text.back() == ']' && page &&
               page->text.find(caption->text) != std::string::npos;
    });
    display->Click(button(s, "取消预览")->rect.centreX(), button(s, "取消预览")->rect.centreY());
    Step("bulletin-preview-closed", [&](const Screen& s) { return button(s, "打开预览") && !after(s, "公告日期:"); });
}

}  // namespace apptest::tour
