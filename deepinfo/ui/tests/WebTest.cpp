// Web subjects: their addresses by kind and alias, the "!" links of a page
// the host opened, which links and attachments may be opened, and the
// filter texts of report periods and date ranges.
#include <gtest/gtest.h>

#include "deepinfo/data/uZrF9ConditionTexts.h"
#include "deepinfo/data/uZrF9Subject.h"
#include "deepinfo/data/uZrF9WebRules.h"

namespace deepinfo::data {
namespace {

// The lookup handed to F9WebAddress in place of a login. Five aliases get an address on port 80;
// any other gives an empty text, which leaves the server part out.
std::string addr(const std::string& AAlias) {
    if (AAlias == "pelmodataserver" || AAlias == "F9SERVER" || AAlias == "industryqvserver" ||
        AAlias == "ZelmReportServer" || AAlias == "ETNNEWSSERVER")
        return "http://" + AAlias + ":80";
    return {};
}

TEST(F9Web, AddressesBySubjectAndKind) {
    // ":zelmcode" is replaced by the full code and ":STOCKCODE" by the code without its market. An
    // address that ends in "=" gets the code added: "code=" takes 600000, while "INDEXID=" is
    // filled for an index only and stays empty for a stock. For futures, CU becomes the search
    // word 铜. Without an alias the server depends on the subject: company news and FactSheet have
    // their own, and the latter also gains a parameter.
    const struct {
        const char* name;
        const char* url;
        const char* alias;
        TZrF9SecType kind;
        const char* code;
        const char* expected;
    } cases[] = {
        {"公司新闻", "/a?c=:zelmcode&x=1", "pelmodataserver", stHKStock, "0005.HK",
         "http://pelmodataserver:80/a?c=0005.HK&x=1"},
        {"公司新闻", "news/", "", stHKStock, "0005.HK", "http://ETNNEWSSERVER:80/zelmnet/news/0005.HK"},
        {"速览", "quick", "", stHKStock, "0005.HK", "http://F9SERVER:80/zelmnet/secinfo/quick/0005.HK.htm"},
        {"研究报告", "/r?code=:STOCKCODE", "ZelmReportServer", stStock, "600000.SH",
         "http://ZelmReportServer:80/r?code=600000"},
        {"研究报告", "/r?code=", "ZelmReportServer", stStock, "600000.SH", "http://ZelmReportServer:80/r?code=600000"},
        {"成份", "/i?INDEXID=", "F9SERVER", stIndex, "000300.SH", "http://F9SERVER:80/i?INDEXID=000300.SH"},
        {"成份", "/i?INDEXID=", "F9SERVER", stStock, "600000.SH", "http://F9SERVER:80/i?INDEXID="},
        {"相关新闻", "/n?k=", "F9SERVER", stFutures, "CU0801.SHF", "http://F9SERVER:80/n?k=铜"},
        {"FactSheet", "/F9/FactSheet.aspx?code=", "", stFund, "000001.OF",
         "http://industryqvserver:80/F9/FactSheet.aspx?code=000001.OF&IsNeedPersonal=0"},
        {"FactSheet", "/F9/FactSheet.aspx?code=", "F9SERVER", stFund, "000001.OF",
         "http://F9SERVER:80/F9/FactSheet.aspx?code=000001.OF"},
        {"简介", "/p?w=", "", stStock, "600000.SH", "http://F9SERVER:80/p?w=600000.SH"},
        // An alias the login does not know leaves its part empty.
        {"简介", "/p?w=", "nowhere", stStock, "600000.SH", "/p?w=600000.SH"},
    };
    for (const auto& c : cases) {
        TZrSubject subject(nullptr, c.name);
        subject.FUrl = c.url;
        subject.FServerAlias = c.alias;
        EXPECT_EQ(F9WebAddress(subject, c.kind, c.code, addr), c.expected) << c.name << " " << c.url;
    }
    // The contract's letters are looked up, in lower case too. Unknown letters come back as they
    // are, without the digits.
    EXPECT_EQ(F9CommodityKeywords("m0901.DCE"), "豆，大豆、豆油、豆粕");
    EXPECT_EQ(F9CommodityKeywords("XX01"), "XX");
}

TEST(F9Web, LinksOfAPage) {
    // Only the part after the last slash decides, and it must begin with "!". Command names come
    // back in upper case. PAGE takes a name and a code, with or without quotes; a single argument
    // is the code.
    const struct {
        const char* url;
        TZrF9LinkAction::TKind kind;
        const char* name;
        const char* code;
    } cases[] = {
        {"http://h/x/!F9STOCK", TZrF9LinkAction::lkCommand, "F9STOCK", ""},
        {"http://h/x/!f9stock", TZrF9LinkAction::lkCommand, "F9STOCK", ""},
        {"http://h/!PAGE('F9STOCK','600036.SH')", TZrF9LinkAction::lkPage, "F9STOCK", "600036.SH"},
        {"http://h/!PAGE(600036.SH)", TZrF9LinkAction::lkPage, "", "600036.SH"},
        // "!PAGE(" earlier in the address but not in its last part.
        {"http://h/!PAGE(a,b)/next.htm", TZrF9LinkAction::lkNavigate, "", ""},
        {"http://h/page.htm", TZrF9LinkAction::lkNavigate, "", ""},
        {"http://h/x/", TZrF9LinkAction::lkNavigate, "", ""},
        {"http://h/!ReportLink?&StockCode=600000&Institution=1", TZrF9LinkAction::lkReportLink, "", "600000"},
    };
    for (const auto& c : cases) {
        const TZrF9LinkAction a = F9LinkActionOf(c.url);
        // All three fields are compared for each address, so a plain navigation must also leave
        // name and code empty.
        EXPECT_EQ(a.Kind, c.kind) << c.url;
        EXPECT_EQ(a.Name, c.name) << c.url;
        EXPECT_EQ(a.Code, c.code) << c.url;
    }
}

TEST(F9Web, WhatMayBeOpened) {
    // Folders are cut at either kind of slash and a closing ".zip" is dropped in any letter case.
    // A last part of ".." is no file name and gives an empty text.
    EXPECT_EQ(F9AttachmentFileName("a\\b\\report.pdf.zip"), "report.pdf");
    EXPECT_EQ(F9AttachmentFileName("../../etc/x.PDF.ZIP"), "x.PDF");
    EXPECT_EQ(F9AttachmentFileName("a/.."), "");
    // The ending decides, whatever its letter case; a name without one is refused.
    EXPECT_TRUE(F9IsDocumentFile("report.pdf"));
    EXPECT_TRUE(F9IsDocumentFile("r.DOCX"));
    EXPECT_FALSE(F9IsDocumentFile("setup.exe"));
    EXPECT_FALSE(F9IsDocumentFile("run.sh"));
    EXPECT_FALSE(F9IsDocumentFile("noext"));
}

TEST(F9Conditions, ReportYearsAndDateRanges) {
    // The four flags stand for the quarters from first to last, so the last alone picks the annual
    // reports.
    const bool annual[4] = {false, false, false, true};
    const bool all[4] = {true, true, true, true};
    // Either order of the two years gives the same periods.
    const std::vector<TZrF9ReportPeriod> two = F9ReportPeriods(2022, 2023, annual, false);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(F9ReportPeriods(2023, 2022, annual, false).front().ReportDate, two.front().ReportDate);
    // Periods come newest first, and the clause keeps that order. With no periods it is empty,
    // without even the brackets.
    EXPECT_EQ(F9ReportYearXClause(two), "(@报告期='20231231' or @报告期='20221231')");
    EXPECT_EQ(F9ReportYearXClause({}), "");
    const std::vector<TZrF9ReportPeriod> four = F9ReportPeriods(2020, 2023, all, false);
    // Four years of four quarters each; the second entry is the third quarter of the latest year.
    ASSERT_EQ(four.size(), 16u);
    EXPECT_EQ(four[1].ReportDate, "20230930");
    // The caption names three periods and puts dots for the other 13. The flag chooses between 或
    // and OR as the joining word.
    EXPECT_EQ(F9ReportPeriodsCaption(four, true), "2023年报 或 2023三季报 或 2023中报 ......");
    EXPECT_EQ(F9ReportPeriodsCaption(two, false), "2023年报 OR 2022年报");
    // The last argument switches the captions to quarters; the first quarter comes last, as the
    // list runs backwards.
    EXPECT_EQ(F9ReportPeriods(2023, 2023, all, true).back().Caption, "2023第一季度");
    // A backward range: the clause in order, the caption as picked.
    EXPECT_EQ(F9DateXClause("2024-01-01", "2020-01-01"),
              "ms:string-compare(@时间, \"2020-01-01\") >= 0 and ms:string-compare(@时间, \"2024-01-01\") <= 0");
    EXPECT_EQ(F9DateCaption("2024-01-01", "2020-01-01", true), "从 2024-01-01 到 2020-01-01");
}

}  // namespace
}  // namespace deepinfo::data
