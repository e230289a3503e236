// The tax and fee settings and their file: the bytes of a default file, the
// reader's rules (order, replaced and kept collections, unknown names,
// damage), a round trip that an independent reader agrees with, and where
// the files are looked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "bond/calc/uZrBCTaxRate.h"
#include "core/base/ZrPropertyStream.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "testkit/Hex.h"
#include "testkit/TempDir.h"

namespace {

using namespace bond::calc;

// Writes a text as one length byte followed by its bytes. The length counts bytes, not characters,
// and one byte can't hold more than 255, so it suits only short names.
std::string Short(std::string_view s) { return std::string(1, static_cast<char>(s.size())) + std::string(s); }

// What an independent reader of the file makes of one value.
std::string PythonValue(const std::filesystem::path& AFile, const std::string& APath) {
    // Without the variable the script is looked for under the current directory, so the tests then
    // have to run from the source root.
    const char* src = std::getenv("TARSK_SOURCE_DIR");
    const std::string script = std::string(src ? src : ".") + "/bond/calc/tests/read_taxrate.py";
    // APath is left unquoted because it holds three words, collection, row and property, which the
    // shell has to pass as separate arguments.
    const std::string command = "/usr/bin/python3 " + script + " '" + AFile.string() + "' " + APath;
    std::string out;
    // If the process can't be started, the result is empty and the caller's comparison fails.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        // The output is read to its end before pclose, so the child can't block on a full pipe. A
        // non-zero exit marks the text, so partial output can't pass as a value.
        if (pclose(p) != 0)
            return "failed: " + out;
    }
    return out;
}

TEST(TaxRateFile, ADefaultContainersBytes) {
    // Properties and enumeration values are stored by name, as "Market" and "bmtSHE" show.
    // Renaming one in the code changes the file format, and files already saved would no longer
    // load.
    const std::string bytes = WriteTaxRateContainer(TZrTaxRateContainer());
    const std::string head = "\x01" + Short("BondTaxRateContainer.SHEBondExchangeTaxRates") + "\x0E\x01" +
                             Short("Market") + "\x07" + Short("bmtSHE") + Short("Name") +
                             testkit::fromHex("1202000000FD563A50") + Short("SecType") + "\x06" + Short("Z") +
                             std::string(1, '\0');
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(testkit::toHex(bytes.substr(0, head.size())), testkit::toHex(head));
    // Zero rates are not written: the one extended value is the income tax.
    const std::string rate = Short("TaxRate") + testkit::fromHex("05000000000000008404") + "\x40";
    EXPECT_NE(bytes.find(rate), std::string::npos);
    std::size_t extended = 0;
    // The search resumes one byte after each hit, so the loop moves on and ends when find returns
    // npos.
    for (std::size_t at = 0; (at = bytes.find(Short("TaxRate") + "\x05", at)) != std::string::npos; ++at)
        ++extended;
    EXPECT_EQ(extended, 1u);
    for (const char* doubleName : {"Commission", "HandleFee", "FrontStage", "InterestIncomeTax"})
        EXPECT_EQ(bytes.find(Short(doubleName) + "\x05"), std::string::npos) << doubleName;
    // Texts by their form: UTF-8 for "14天", a short string for "01".
    EXPECT_NE(bytes.find(Short("Name") + "\x14" + testkit::fromHex("05000000") + "14天"), std::string::npos);
    // The forms agree with a choice of the shorter one: "14天" takes 2 + 3 = 5 bytes in UTF-8
    // against 6 in two-byte units, while "国债" at the head of the file takes 4 bytes against 6 in
    // UTF-8.
    EXPECT_NE(bytes.find(Short("DateIdentity") + "\x06" + Short("01")), std::string::npos);
    // The 21-day row keeps the 28-day term.
    EXPECT_NE(
        bytes.find("\x14" + testkit::fromHex("05000000") + "21天" + Short("TRepoSubType") + "\x07" + Short("stst28")),
        std::string::npos);
    // The closing zero ends the outermost list. The reader insists on it: a file that lacks just
    // this byte is rejected in the damage test below.
    EXPECT_EQ(bytes.back(), '\0');
}

TEST(TaxRateFile, RoundTripAndAnIndependentReaderAgree) {
    testkit::TempDir dir{"taxrate"};
    TZrTaxRateContainer c;
    c.BondTaxRateContainer.SHEBondExchangeTaxRates[0].Commission = 0.02;
    c.BondTaxRateContainer.SHEBondExchangeTaxRates[0].CommissionSP = 1;
    c.BondTaxRateContainer.InterBankTaxRates[2].FrontStage = 12.5;
    c.RepoTaxRateContainer.InterBankRepoExchangeTaxRates[4].HandleFee = 300;
    // 365 fits a 16-bit integer and -40000, below -32768, doesn't, so the two rows exercise
    // different integer sizes.
    c.RepoBaseDayContainer[1].Day = 365;
    c.RepoBaseDayContainer[2].Day = -40000;  // a 32-bit integer
    c.CorpTaxRateContainer[3].InterestIncomeTax = 20;
    const std::filesystem::path file = dir / "B1TaxRateConfig.dat";
    TZrTaxRateStorage::SaveToFile(c, file);
    const TZrTaxRateContainer back = TZrTaxRateStorage::LoadFromFile(file);
    // Comparing the written bytes covers every stored property at once, without listing the
    // fields.
    EXPECT_EQ(WriteTaxRateContainer(back), WriteTaxRateContainer(c));
    // Exact equality is right here: the file's extended format has a wider mantissa than a double,
    // so 0.02 comes back bit for bit.
    EXPECT_EQ(back.BondTaxRateContainer.SHEBondExchangeTaxRates[0].Commission, 0.02);
    EXPECT_EQ(back.RepoTaxRateContainer.InterBankRepoExchangeTaxRates[4].HandleFee, 300);
    EXPECT_EQ(back.RepoBaseDayContainer[2].Day, -40000);
    EXPECT_EQ(back.RepoTaxRateContainer.SHERepoExchangeTaxRates[6].RepoSubType, stst28);

    // The C++ writer and reader could share a mistake and still agree with each other. The script
    // reads the same file by itself, so such a mistake shows. Texts come back in quotes and
    // numbers without.
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 0 Commission"), "0.02");
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.SHEBondExchangeTaxRates 0 Name"), "\"国债\"");
    EXPECT_EQ(PythonValue(file, "BondTaxRateContainer.InterBankTaxRates 2 FrontStage"), "12.5");
    EXPECT_EQ(PythonValue(file, "RepoTaxRateContainer.InterBankRepoExchangeTaxRates 4 DateIdentity"), "\"07\"");
    EXPECT_EQ(PythonValue(file, "RepoBaseDayContainer 2 Day"), "-40000");
    // A value the test never changed: the default has to be in the file too, since it isn't zero.
    EXPECT_EQ(PythonValue(file, "OtherTaxRateContainer 0 TaxRate"), "33.0");
}

// A hand-made file: what it holds wins, the rest keeps its defaults.
TEST(TaxRateFile, CollectionsInTheFileReplaceOrKeepRows) {
    core::TZrPropertyWriter w;
    // Each Begin call needs its own EndList. Below, the first two ends that follow properties
    // close the two items, the next closes the collection, one closes the empty collection, and
    // the last closes the root.
    w.BeginItem();
    w.BeginCollection("CorpTaxRateContainer");
    w.BeginItem();
    w.Double("CapitalGainTax", 5, false);
    w.Text("Name", "甲", false);
    w.EndList();
    w.IntValue(1);  // an item's index may stand before it
    w.BeginItem();
    w.Text("Name", "乙", false);
    w.Int("InterestIncomeTax", 7);  // an integer where a Double goes
    w.EndList();
    w.EndList();
    w.BeginCollection("BondTaxRateContainer.InterBankTaxRates");
    w.EndList();
    w.EndList();
    TZrTaxRateContainer c;
    ReadTaxRateContainer(w.out, c);
    // The two rows of the file take the place of the default rows; they aren't appended to them.
    ASSERT_EQ(c.CorpTaxRateContainer.size(), 2u);
    EXPECT_EQ(c.CorpTaxRateContainer[0].Name, "甲");
    EXPECT_EQ(c.CorpTaxRateContainer[0].CapitalGainTax, 5);
    // A property the file leaves out is zero or empty in a replaced row. It isn't taken from the
    // default row that stood at the same index.
    EXPECT_EQ(c.CorpTaxRateContainer[0].InterestIncomeTax, 0);
    EXPECT_EQ(c.CorpTaxRateContainer[0].SecType, "");
    EXPECT_EQ(c.CorpTaxRateContainer[1].InterestIncomeTax, 7);
    // A collection that is present but empty keeps its eight default rows, so a file can't clear a
    // table. The next line shows the same for a collection the file doesn't mention.
    EXPECT_EQ(c.BondTaxRateContainer.InterBankTaxRates.size(), 8u);
    EXPECT_EQ(c.RepoTaxRateContainer.SZERepoExchangeTaxRates.size(), 13u);
}

TEST(TaxRateFile, DamagedFilesRaiseTheReadError) {
    const std::string good = WriteTaxRateContainer(TZrTaxRateContainer());
    // Well formed except for the name, which lacks its final "s". An unknown collection is an
    // error and isn't skipped.
    core::TZrPropertyWriter misspelt;
    misspelt.BeginItem();
    misspelt.BeginCollection("BondTaxRateContainer.SHEBondExchangeTaxRate");
    misspelt.EndList();
    misspelt.EndList();
    core::TZrPropertyWriter badItem;
    badItem.BeginItem();
    badItem.BeginCollection("OtherTaxRateContainer");
    badItem.BeginItem();
    // "Rate" is no property of this row, whose own one is "TaxRate"; an unknown name inside an
    // item raises as well.
    badItem.Double("Rate", 1, false);
    badItem.EndList();
    badItem.EndList();
    badItem.EndList();
    core::TZrPropertyWriter badIdent;
    badIdent.BeginItem();
    badIdent.BeginCollection("BondTaxRateContainer.SZEBondExchangeTaxRates");
    badIdent.BeginItem();
    // An enumeration value is looked up by name, and a name that isn't found raises instead of
    // falling back to a default market.
    badIdent.Ident("Market", "bmtMoon");
    badIdent.EndList();
    badIdent.EndList();
    badIdent.EndList();
    for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, good.size() - 1), std::string(),
                                     std::string("\x02"), misspelt.out, badItem.out, badIdent.out}) {
        // A new container for each case, so none starts from what an earlier, failed read may have
        // left behind.
        TZrTaxRateContainer c;
        EXPECT_THROW(ReadTaxRateContainer(bytes, c), EReadError) << testkit::toHex(bytes.substr(0, 16));
    }
}

TEST(TaxRateFile, FilesAreLookedForInTheUsersFolderThenTheInstallation) {
    testkit::TempDir dir{"taxfiles"};
    // Both roots point into the temporary folder, so the look-ups never meet a real installation
    // or a real user's settings.
    tools::Configure({dir / "inst", dir / "user"});
    const std::filesystem::path user = dir / "user" / "U1";
    // With neither file present the answer is an empty path, which callers have to expect.
    EXPECT_EQ(GetTaxRateConfigFile(user), std::filesystem::path());
    // A missing file leaves the defaults.
    EXPECT_EQ(TZrTaxRateStorage::LoadFromFile(GetDefaultTaxRateConfigFile()).OtherTaxRateContainer[0].TaxRate, 33);
    TZrTaxRateContainer shipped;
    // Differs from the default of 33, so the installed file can be told from built-in values.
    shipped.OtherTaxRateContainer[0].TaxRate = 25;
    std::filesystem::create_directories(GetBondAnalysisEtcFolder());
    TZrTaxRateStorage::SaveToFile(shipped, GetDefaultTaxRateConfigFile());
    EXPECT_EQ(GetTaxRateConfigFile(user), GetDefaultTaxRateConfigFile());
    std::filesystem::create_directories(GetUserBCFolder(user));
    TZrTaxRateStorage::SaveToFile(TZrTaxRateContainer(), GetUserTaxRateConfigFile(user));
    // Once the user's own file exists it wins over the installed one, which is still there.
    EXPECT_EQ(GetTaxRateConfigFile(user), user / "BC" / "B1TaxRateConfig.dat");
    // A place that cannot take the file: raised, nothing half-written.
    std::filesystem::create_directories(dir / "busy" / "B1TaxRateConfig.dat");
    // A folder already holds the target's name, so the file can't be put in its place. The caller
    // hears of it through an exception, and the folder is still there afterwards.
    EXPECT_ANY_THROW(TZrTaxRateStorage::SaveToFile(shipped, dir / "busy" / "B1TaxRateConfig.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy" / "B1TaxRateConfig.dat"));
    // A file too large to be settings is refused before it is read.
    {
        // The block closes the stream, and so flushes it, before LoadFromFile looks at the file.
        // The content is one byte over the limit.
        std::ofstream big(dir / "big.dat", std::ios::binary);
        big << std::string(kMaxTaxFileBytes + 1, '\x01');
    }
    EXPECT_THROW(TZrTaxRateStorage::LoadFromFile(dir / "big.dat"), EReadError);
}

TEST(PropertyStream, ExtendedRealsAndTheReadersChecks) {
    // The values cover zero, a negative number, a fraction without an exact binary form, a very
    // large number and the smallest positive double, 5e-324. The last is subnormal as a double but
    // has an ordinary exponent in the extended format, so it needs its own handling in both
    // directions.
    for (double v : {0.0, 1.0, -2.5, 33.0, 0.001, 1e300, 5e-324}) {
        unsigned char ext[10];
        core::DoubleToExtended(v, ext);
        EXPECT_EQ(core::ExtendedToDouble(ext), v) << v;
    }
    // A text whose count goes far beyond the one byte that follows it. The reader has to compare
    // the count with what is left before it takes the characters.
    const std::string bytes = testkit::fromHex("12FFFFFF7F41");
    core::TZrPropertyReader r(bytes, "E: ");
    try {
        r.Text();
        FAIL();
    } catch (const EReadError& e) {
        // The prefix given to the reader opens the message, so the user sees which kind of file
        // failed.
        EXPECT_EQ(std::string(e.what()), "E: stream read error");
    }
}

}  // namespace
