#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/contracts/ZrExceptions.h"
#include "core/des/Des.h"
#include "core/functions/uZrFunctions.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

using core::StartTradingProgram;
using core::TZrFunctions;

TEST(Functions, VersionsNamesAndPhones) {
    EXPECT_EQ(TZrFunctions::CompareVersion("1.10", "1.9"), 1);
    EXPECT_EQ(TZrFunctions::CompareVersion("1.9", "1.10"), -1);
    EXPECT_EQ(TZrFunctions::CompareVersion("2.0.1", "2.0.1"), 0);
    EXPECT_EQ(TZrFunctions::CompareVersion("3", "3.1"), 0);
    EXPECT_EQ(TZrFunctions::CompareVersion("1.2", "1.2.5"), 0);
    EXPECT_THROW(TZrFunctions::CompareVersion("1.x", "1.2"), EConvertError);

    EXPECT_TRUE(TZrFunctions::CheckUserName(" alice "));
    EXPECT_TRUE(TZrFunctions::CheckUserName(""));
    EXPECT_FALSE(TZrFunctions::CheckUserName("al ice"));
    EXPECT_FALSE(TZrFunctions::CheckUserName("a@b"));
    EXPECT_FALSE(TZrFunctions::CheckUserName("a`b"));
    EXPECT_TRUE(TZrFunctions::CheckPhone(" 13800138000 "));
    EXPECT_FALSE(TZrFunctions::CheckPhone("138-0013"));
}

TEST(Functions, ServerPortAndSplitting) {
    struct Case {
        const char* src;
        const char* host;
        int port;
    };
    for (const Case& c : {Case{"http://h:8080/path", "h", 8080}, Case{"host", "host", 80}, Case{"host:abc", "host", 80},
                          Case{"https://h:99/", "https", 80}, Case{"h:81/x:9", "h", 81}}) {
        std::string host;
        std::int32_t port = 0;
        TZrFunctions::SplitServerPort(c.src, host, port);
        EXPECT_EQ(host, c.host) << c.src;
        EXPECT_EQ(port, c.port) << c.src;
    }
    const core::TZrSplitList list = TZrFunctions::SplitStr("a=1;b=2", ';', '=');
    ASSERT_EQ(list.Strings.size(), 2u);
    EXPECT_EQ(list.Names(0), "a");
    EXPECT_EQ(list.Names(1), "b");
    EXPECT_EQ(list.Values("B"), "2");
    EXPECT_EQ(TZrFunctions::SplitStr("  \"x;y\"  ; z", ';', '=').Strings, (std::vector<std::string>{"x;y", "z"}));
    EXPECT_EQ(TZrFunctions::SplitStr("a;;b;", ';', '=').Strings, (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(Functions, MarkedAnswers) {
    const std::string key = "FKOEXM34";
    const std::string cipher = core::TDes::EncryStr(platform::text::utf8ToCp936("资讯"), key);
    std::string n(4, '\0');
    const std::int32_t len = static_cast<std::int32_t>(cipher.size());
    std::memcpy(n.data(), &len, 4);
    std::string result, msg;
    EXPECT_TRUE(TZrFunctions::ExtractDESData("head888888" + n + cipher, key, result, msg));
    EXPECT_EQ(result, "资讯");
    EXPECT_FALSE(TZrFunctions::ExtractDESData("no marker", key, result, msg));
    EXPECT_EQ(msg, "数据流验证失败");
    EXPECT_EQ(result, "");
    EXPECT_FALSE(TZrFunctions::ExtractDESData(std::string("888888\xff\xff\xff\xff", 10), key, result, msg));
    EXPECT_EQ(msg, "数据解密失败");
    EXPECT_FALSE(TZrFunctions::ExtractDESData("888888", key, result, msg));
    EXPECT_EQ(msg, "数据解密失败");
    // A length far beyond the bytes that came (here 2 GiB) is a broken
    // answer; a few missing bytes at the end are taken as zero.
    EXPECT_FALSE(TZrFunctions::ExtractDESData(std::string("888888\xff\xff\xff\x7f", 10) + cipher, key, result, msg));
    EXPECT_EQ(msg, "数据解密失败");
    const std::int32_t longer = len + 8;
    std::memcpy(n.data(), &longer, 4);
    EXPECT_TRUE(TZrFunctions::ExtractDESData("head888888" + n + cipher, key, result, msg));
    EXPECT_EQ(result.substr(0, std::string("资讯").size()), "资讯");

    std::size_t pos = 0;
    EXPECT_TRUE(TZrFunctions::ExtractZIPData(std::string("xx888888\x01\0\0\0rest", 16), msg, &pos));
    EXPECT_EQ(pos, 12u);
    msg.clear();
    EXPECT_FALSE(TZrFunctions::ExtractZIPData(std::string("888888\x02\0\0\0", 10), msg));
    EXPECT_EQ(msg, "数据流验证失败");
    EXPECT_EQ(TZrFunctions::FindMSPosition("88888"), 0);
    EXPECT_EQ(TZrFunctions::FindMSPosition("888888"), 6);
}

TEST(Functions, DatesAndXml) {
    EXPECT_DOUBLE_EQ(TZrFunctions::GetDateTimeFromStr("1899-12-30", "yyyy-mm-dd", "hh:nn:ss"), 0.0);
    EXPECT_DOUBLE_EQ(TZrFunctions::GetDateTimeFromStr("2000-01-01 12:00:00", "yyyy-mm-dd", "hh:nn:ss"), 36526.5);
    EXPECT_DOUBLE_EQ(TZrFunctions::GetDateTimeFromStr("31-01-2000", "dd-mm-yyyy", "hh:nn"), 36556.0);
    EXPECT_DOUBLE_EQ(TZrFunctions::GetDateTimeFromStr("06:00", "yyyy-mm-dd", "hh:nn"), 0.25);
    EXPECT_THROW(TZrFunctions::GetDateTimeFromStr("2000-02-30", "yyyy-mm-dd", "hh:nn:ss"), EConvertError);
    EXPECT_THROW(TZrFunctions::GetDateTimeFromStr("2000/01/01", "yyyy-mm-dd", "hh:nn:ss"), EConvertError);
    EXPECT_THROW(TZrFunctions::GetDateTimeFromStr("2000-01-01 25:00", "yyyy-mm-dd", "hh:nn"), EConvertError);

    EXPECT_TRUE(TZrFunctions::GetXmlDoc("<a><b/></a>"));
    EXPECT_FALSE(TZrFunctions::GetXmlDoc("<a><b></a>"));
    EXPECT_EQ(TZrFunctions::IfThen2(true, "y", "n"), "y");
}

TEST(Functions, XsltTransformWritesAnsiHtml) {
    testkit::TempDir dir;
    const auto xml =
        dir.write("data.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><list><i>股票</i><i>B</i></list>");
    const auto xslt = dir.write("t.xslt", R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>
<xsl:template match="/list"><xsl:for-each select="i"><xsl:value-of select="."/><xsl:text>&#10;</xsl:text></xsl:for-each></xsl:template>
</xsl:stylesheet>)");
    const std::string html = TZrFunctions::DoTransform(xml, xslt);
    EXPECT_EQ(html, (dir / "data.html").string());
    EXPECT_EQ(dir.read("data.html"), platform::text::utf8ToCp936("股票\r\nB\r\n"));
    EXPECT_EQ(TZrFunctions::DoTransform(dir / "none.xml", xslt), "");
    const auto broken = dir.write("broken.xslt", "<xsl:stylesheet");
    EXPECT_EQ(TZrFunctions::DoTransform(xml, broken), "");
    // A stylesheet may not reach files.
    const auto reader = dir.write("reader.xslt", R"X(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/"><xsl:value-of select="document('/etc/hostname')"/>x</xsl:template>
</xsl:stylesheet>)X");
    EXPECT_EQ(TZrFunctions::DoTransform(xml, reader), "");
}

TEST(Functions, ATradingProgramStartsInItsFolderWithEachArgumentWhole) {
    testkit::TempDir dir;
    const auto program =
        dir.write("progs/broker/run.sh",
                  "#!/bin/sh\npwd > started.txt\nfor a in \"$@\"; do echo \"[$a]\"; done >> started.txt\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const auto before = std::filesystem::current_path();
    std::string error;
    // An argument with blanks and a shell's characters stays one argument.
    ASSERT_TRUE(StartTradingProgram(program, {"S2", "a b;$(x)"}, error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), before);
    const std::string folder = std::filesystem::canonical(program.parent_path()).string();
    ASSERT_TRUE(
        testkit::waitFor([&] { return dir.read("progs/broker/started.txt").find("$(x)]") != std::string::npos; }));
    EXPECT_EQ(dir.read("progs/broker/started.txt"), folder + "\n[S2]\n[a b;$(x)]\n");

    const auto notExecutable = dir.write("progs/doc.txt", "text");
    EXPECT_FALSE(StartTradingProgram(notExecutable, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StartTradingProgram(dir.path() / "progs" / "missing", {}, error));
}

TEST(Functions, ProcessesAndFolders) {
    testkit::TempDir dir;
    EXPECT_EQ(TZrFunctions::RunProcess("/bin/sh -c \"exit 3\"", dir.path(), true), 3u);
    EXPECT_EQ(TZrFunctions::RunProcess("/bin/sh -c \"pwd > where.txt\"", dir.path(), true), 0u);
    EXPECT_EQ(dir.read("where.txt"), dir.path().string() + "\n");
    EXPECT_EQ(TZrFunctions::RunProcess("/no/such/program", dir.path(), true), 0u);
    EXPECT_EQ(TZrFunctions::RunProcess("/no/such/program", dir.path(), false), 0u);
    EXPECT_EQ(TZrFunctions::RunProcess("", dir.path(), false), 0u);

    // A bare name is the installation's program, never one PATH finds.
    const auto probe = dir.write("path/tarsk-probe", "#!/bin/sh\ntouch \"$0.ran\"\nexit 7\n");
    std::filesystem::permissions(probe, std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((dir / "path").string() + ":" + path).c_str(), 1);
    platform::paths::setInstallRoot(dir / "inst");
    EXPECT_EQ(TZrFunctions::RunProcess("tarsk-probe", dir.path(), true), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "path/tarsk-probe.ran"));
    std::filesystem::permissions(dir.write("inst/bin/tarsk-probe", "#!/bin/sh\nexit 7\n"),
                                 std::filesystem::perms::owner_all);
    EXPECT_EQ(TZrFunctions::RunProcess("tarsk-probe", dir.path(), true), 7u);
    platform::paths::setInstallRoot({});
    setenv("PATH", path.c_str(), 1);
    // A child nobody waits for is reaped when it ends: no zombie stays.
    const auto zombies = [] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string pid = e.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // A process may end while it is read.
            std::ifstream in(e.path() / "stat");
            std::string stat;
            std::getline(in, stat);
            const auto close = stat.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields(stat.substr(close + 2));
            char state = 0;
            long ppid = 0;
            fields >> state >> ppid;
            n += state == 'Z' && ppid == getpid();
        }
        return n;
    };
    EXPECT_EQ(TZrFunctions::RunProcess("/bin/true", dir.path(), false), 1u);
    EXPECT_TRUE(testkit::waitFor([&] { return zombies() == 0; }, std::chrono::seconds(5)));

    EXPECT_TRUE(TZrFunctions::IsExecutableRunning(std::filesystem::read_symlink("/proc/self/exe")));
    EXPECT_FALSE(TZrFunctions::IsExecutableRunning("/no/such/program"));

    dir.write("tree/a/b.txt", "x");
    dir.write("tree/c.txt", "y");
    EXPECT_FALSE(TZrFunctions::DelDirectory(dir / "tree"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tree"));
    EXPECT_EQ(TZrFunctions::FileVersion(dir / "where.txt"), "unknown");
}
