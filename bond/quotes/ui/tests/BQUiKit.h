#pragma once

// What the bond-quote widget tests share: the service fixture with a form
// environment on a clock the test sets, and the grids' captions and fills.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/quotes/tests/BQTestKit.h"
#include "bond/quotes/ui/ufrmBQBaseWorkForm.h"
#include "bond/quotes/ui/ufrmBQBestQuoteForm.h"

namespace bond::quotes::ui {

// A moment of the servers' clock (UTC+8) on 2026-12-29.
inline std::chrono::system_clock::time_point ServerMoment(int AHour, int AMinute) {
    return std::chrono::sys_days{std::chrono::year{2026} / 12 / 29} + std::chrono::hours(AHour - 8) +
           std::chrono::minutes(AMinute);
}

// The stand-in's day (its answers carry the servers' day of the wall clock,
// not the form's), as yyyy-mm-dd.
inline std::string StandinServerDay() {
    const std::chrono::year_month_day d{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now() + std::chrono::hours(8))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(d.year()), unsigned(d.month()), unsigned(d.day()));
    return text;
}

// Runs commands by name, keeping each with its "NotActivePage" value.
class RecordingCommands : public fakes::Commands {
public:
    std::vector<std::pair<std::string, std::string>> run;
    void DoCommand(std::uint32_t id, TZrParamInfo* p) override { fakes::Commands::DoCommand(id, p); }
    void DoCommand(const std::string& name, TZrParamInfo* p) override {
        run.emplace_back(name, p ? p->GetParam("NotActivePage") : "<none>");
    }
};

// The texts of a menu's items ("" for a separator).
inline std::vector<std::string> MenuTexts(const QMenu& AMenu) {
    std::vector<std::string> texts;
    for (const QAction* a : AMenu.actions())
        texts.push_back(a->isSeparator() ? std::string() : a->text().toStdString());
    return texts;
}

// A right click on a bond grid, as a person gives it; then the item of the
// menu it opened named AItem. False when no menu opened or it has no such
// item.
inline bool ChooseFromGridMenu(base::ui::TZrB1GridView& AView, const char* AItem) {
    const QPoint at(30, 40);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, AView.viewport()->mapToGlobal(at));
    QApplication::sendEvent(AView.viewport(), &event);
    base::ui::TZrB1GridMenu* menu = AView.PopupMenu();
    if (!menu || !menu->isVisible() || menu->PopupGrid() != &AView)
        return false;
    for (QAction* a : menu->actions())
        if (a->objectName() == QString::fromUtf8(AItem)) {
            menu->close();
            a->trigger();
            return true;
        }
    menu->close();
    return false;
}

struct BQForms : quotes::test::BQServiceFixture {
    std::chrono::system_clock::time_point now = ServerMoment(10, 30);

    TBQFormEnv FormEnv() {
        TBQFormEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.Manager = bq.get();
        env.UserFolder = dir / "user";
        env.Now = [this] { return now; };
        return env;
    }
    // Exports go to AFile; boxes are answered yes.
    void SaveExportsTo(const std::filesystem::path& AFile) {
        base::ui::B1UiHooks().SaveFile = [AFile](QWidget*, const base::ui::TZrB1SaveDialog&) { return AFile; };
        base::ui::B1UiHooks().MessageBox = [](QWidget*, const std::string&, const std::string&,
                                              base::ui::TZrB1BoxKind) { return true; };
    }
    void TearDown() override {
        base::ui::ResetB1UiHooks();
        quotes::test::BQServiceFixture::TearDown();
    }
    testkit::standin::BondRequest Last(const std::string& AHead) const {
        const auto all = service.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->command.rfind(AHead, 0) == 0)
                return *it;
        return {};
    }
    // The layouts' download reached the form.
    bool Laid(TfrmBQBestQuoteForm& AForm) {
        return PumpUntil([&] { return AForm.MainGrid()->bqGrid().Bands().Count() > 0; });
    }
    bool Filled(TZrBQGridView* AView, int ARows) {
        return PumpUntil([&] { return AView->bqGrid().Nodes().Count() >= ARows; });
    }
    static std::vector<std::string> Captions(TZrBQGrid& AGrid) {
        std::vector<std::string> c;
        for (int i = 0; i < AGrid.Columns().ColumnCount(); ++i)
            c.push_back(AGrid.Columns().GetColumn(i)->Caption);
        return c;
    }
};

}  // namespace bond::quotes::ui
