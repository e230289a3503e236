// Templates: the file's slots, names and replacement, in the user's copy.

#include <gtest/gtest.h>

#include "bond/yieldcurve/uZrYCTemplate.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace bond::yieldcurve {
namespace {

// Takes a template file through loading, adding, overwriting and deleting, with one manager that
// reads the installed file and writes the user's. The manager keeps two states, the XML document
// and TemplateList. SaveTemplateToXML changes the document and its file and Put changes the list,
// so a saved template needs both calls.
TEST(YCTemplates, SlotsNamesAndReplacement) {
    testkit::TempDir dir{"yctpl"};
    const std::filesystem::path installed = dir / "inst" / kYCTemplateFile;
    std::filesystem::create_directories(installed.parent_path());
    // The Other element between the templates must be passed over, so the list ends up with two
    // entries. The second template fills curve2 alone, which lands in index 1 and leaves index 0
    // empty.
    platform::file::writeFileAtomic(installed, {R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates><Template name="甲"><curve1>国债</curve1></Template><Other/>
<Template name="乙"><curve2 longtimeTerm="0.5">国债(中债收益率曲线(远期))</curve2></Template></Templates>)"});
    TYCConfigManager m;
    m.ReadFile = installed;
    m.WriteFile = dir / "user" / kYCTemplateFile;
    std::string error;
    ASSERT_TRUE(m.LoadFromXML(error)) << error;
    m.InsertXmlToList();
    ASSERT_EQ(m.TemplateList.size(), 2u);
    EXPECT_EQ(m.TemplateList[1]->CurveArray[1].longTimeTerm, "0.5");
    EXPECT_TRUE(m.TemplateList[1]->CurveArray[0].CurveName.empty());

    // Slots 0 and 2 write curve1 and curve3; a term of 0 is not written.
    auto tpl = std::make_unique<TYCTemplate>();
    tpl->TemplateName = "丙";
    tpl->CurveArray[0] = {"银行间国债即期利率曲线", "0"};
    tpl->CurveArray[2] = {"银行间金融债即期利率曲线", ""};
    // Saving comes before Put, because Put takes the template over and leaves tpl empty.
    ASSERT_TRUE(m.SaveTemplateToXML(*tpl, error)) << error;
    m.Put(std::move(tpl));
    const std::string bytes = *platform::file::readFile(m.WriteFile, 1 << 20);
    // The file is written in GB2312 although the installed one was UTF-8, so the bytes are
    // converted before Chinese text is searched in them.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u);
    const std::string text = platform::text::cp936ToUtf8(bytes);
    EXPECT_NE(text.find("<curve1>银行间国债即期利率曲线</curve1>"), std::string::npos) << text;
    EXPECT_NE(text.find("<curve3>银行间金融债即期利率曲线</curve3>"), std::string::npos);
    EXPECT_EQ(text.find("curve2>银行间"), std::string::npos);
    EXPECT_EQ(text.find("longtimeTerm=\"0\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(installed)) << "the installation's file is never written";

    // Overwriting keeps the list position; the file entry moves last.
    auto again = std::make_unique<TYCTemplate>();
    again->TemplateName = "甲";
    again->CurveArray[0] = {"交易所国债即期利率曲线", ""};
    ASSERT_TRUE(m.SaveTemplateToXML(*again, error));
    m.Put(std::move(again));
    EXPECT_EQ(m.TemplateList[0]->CurveArray[0].CurveName, "交易所国债即期利率曲线");
    const std::string after = m.DocumentText();
    EXPECT_LT(after.find("name=\"丙\""), after.find("name=\"甲\""));
    EXPECT_EQ(after.find("<curve1>国债</curve1>"), std::string::npos);

    ASSERT_TRUE(m.DelTemplateFromXml("乙", error));
    EXPECT_EQ(m.DocumentText().find("name=\"乙\""), std::string::npos);
    EXPECT_EQ(m.NewTemplateName({}), "我的模板");
    // The first free name wins: the bare name when nothing is taken, then 1, 2 and so on, so with
    // the bare name and 1 in use the answer ends in 2.
    EXPECT_EQ(m.NewTemplateName({"我的模板", "我的模板1"}), "我的模板2");
}

}  // namespace
}  // namespace bond::yieldcurve
