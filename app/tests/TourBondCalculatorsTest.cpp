// The walk of the calculators' tax and fee settings: 债券 → 债券计算器 →
// 设定税率 opens "税费设定" with the shipped rates of the Shanghai bond
// rows; a commission typed for 国债 and 确定(&O) write the user's
// B1TaxRateConfig.dat, which an independent reader reads back, and the
// dialog opened again shows it.
#include <cstdio>

#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

const ScreenEntry* Item(const Screen& AScreen, const std::string& ABegin) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "item" && e.text.rfind(ABegin, 0) == 0)
            return &e;
    return nullptr;
}

// The user's copy, wherever the user's folder is.
std::filesystem::path UserTaxFile(const std::filesystem::path& AUserFolder) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(AUserFolder, ec))
        if (e.path().filename() == "B1TaxRateConfig.dat" && e.path().parent_path().filename() == "BC")
            return e.path();
    return {};
}

std::string PythonValue(const std::filesystem::path& AFile, const std::string& APath) {
    const char* src = std::getenv("TARSK_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(src ? src : ".") +
                                "/bond/calc/tests/read_taxrate.py '" + AFile.string() + "' " + APath;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

}  // namespace

TEST_F(Tour, TaxSettingsFromTheBondCalculatorsMenu) {
    Screen s = Step(
        "bc-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    auto openDialog = [&](const std::string& AName, const std::string& AShipped) {
        display->Key('b', keys::Alt);
        Step(AName + "-menu", [](const Screen& s) { return s.window("QMenu") && Item(s, "债券计算器(C)"); });
        display->Key('c');
        Step(AName + "-submenu", [](const Screen& s) { return Item(s, "设定税率(T)") != nullptr; });
        display->Key('t');
        return Step(
            AName,
            [&](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmBCTaxRateEnactment");
                return w && w->title == "税费设定" && Item(s, AShipped) && Item(s, "可分离债 0.02 1 0.0001 0");
            },
            40s);
    };

    // The shipped rates of the Shanghai exchange's bond rows.
    s = openDialog("bc-tax", "国债 0.02 1 0.0001 0");
    const ScreenEntry* row = Item(s, "国债 0.02");
    ASSERT_TRUE(row) << s.raw();
    // The commission cell, right of the 65-pixel name column.
    display->DoubleClick(row->rect.left + 65 + 30, row->rect.centreY());
    Step("bc-tax-editing", [](const Screen& s) {
        // The table's own line editor, on the commission.
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.has("focus") && e.text == "0.02")
                return true;
        return false;
    });
    display->Key('a', keys::Control);
    display->Type("0.035");
    display->Key(keys::Return);
    Step("bc-tax-typed", [](const Screen& s) { return Item(s, "国债 0.035 1") != nullptr; });
    display->Key('o', keys::Alt);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCTaxRateEnactment"); }, 20s);

    const std::filesystem::path file = UserTaxFile(rig.UserFolder());
    ASSERT_FALSE(file.empty()) << "no user copy of B1TaxRateConfig.dat";
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 0 Commission"), "0.035");
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 5 Name"), "\"可分离债\"");

    // Opened again, the dialog shows the user's copy.
    s = openDialog("bc-tax-again", "国债 0.035 1 0.0001 0");
    EXPECT_TRUE(Item(s, "国债 0.035 1 0.0001 0")) << s.raw();
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmBCTaxRateEnactment"); }, 20s);
}

}  // namespace apptest::tour
