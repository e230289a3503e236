#include <gtest/gtest.h>

#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIInstanceManager.h"
#include "news/ii/uZrIILog.h"
#include "news/ii/uZrIIReceiver.h"
#include "news/ii/uZrIITopic.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

namespace news::ii {
namespace {

// The shipped files offer a subject for each information-page command and a
// tree whose sub-topics inherit their kind.
TEST(IIInstance, ShippedConfigurationAndTree) {
    TZrIIInstanceManager m({testkit::sourceDir() / "etc", nullptr, {}, {}});
    TZrIIConfigManager& c = m.Config();
    EXPECT_EQ(&c, &m.Config());  // made once
    for (const char* type :
         {"NEWSBETA", "NEWSLETTER", "ANMTBETA", "LAWSBETA", "SNEWSBETA", "ICOLLECTNEWS", "TOPBETA", "THEMES"})
        EXPECT_NE(c.GetSubject(type), nullptr) << type;
    EXPECT_EQ(c.GetDefaultSubject(), c.GetSubject("NEWSBETA"));
    // The news bar and the hot bar with its combo box.
    ASSERT_EQ(c.GetSubject("NEWSBETA")->BarList.size(), 2u);
    EXPECT_EQ(c.GetSubject("NEWSBETA")->BarList[1].second->ComponentLst.size(), 1u);
    EXPECT_EQ(c.GetSubject("TOPBETA")->DownloadType, dltTop);
    EXPECT_EQ(c.CommandList.size(), 8u);
    // Each news command names a topic of the tree with its buttons' topics.
    for (const TZrIICommandInfo& command : c.CommandList) {
        if (command.FCommand == "ICOLLECTNEWS" || command.FCommand == "TOPBETA")
            continue;
        const TZrIITopic* topic = m.Topics().FindTopicByID(command.FID);
        ASSERT_NE(topic, nullptr) << command.FCommand;
        ASSERT_NE(topic->TopicAt(0), nullptr) << command.FCommand;
        EXPECT_GT(topic->TopicAt(0)->Count(), 0) << command.FCommand;
        EXPECT_NE(c.GetSubject(command.FDisplayType), nullptr) << command.FCommand;
    }
    TZrIITopic* main = m.Topics().FindTopicByID("M_SH_MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->TType, "market");
    EXPECT_NE(m.Topics().FindTopicByType("industry"), nullptr);
    // Without a client the receiver logs and stays empty-handed.
    TZrIIGridModel grid;
    grid.Handle = 1;
    m.Receiver().GetNewsList(&grid);
    EXPECT_EQ(m.Receiver().ReceiverOf(&grid), nullptr);
}

TEST(IIInstance, ReadListKeepsEachIdOnce) {
    TZrIIInstanceManager m({});
    m.ReadedList().AddID("a");
    m.ReadedList().AddID("a");
    m.ReadedList().AddID("b");
    EXPECT_EQ(m.ReadedList().List(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(m.ReadedList().Contains("b"));
}

// The marker in the program's folder, looked for when the log is made,
// turns the viewer's copy of each line on; the day file is written either way.
TEST(IILogTest, QuoltDebugMarkerTurnsTheViewerCopyOn) {
    testkit::TempDir dir("ii-log");
    auto quiet = TZrBaseLogger::Make<TZrIIBaseLog>(dir.path() / "log", dir.path() / "bin");
    dir.write("bin/Quolt.Debug", "");
    auto debug = TZrBaseLogger::Make<TZrIIBaseLog>(dir.path() / "log", dir.path() / "bin");
    EXPECT_FALSE(quiet->UsesCodeSite);
    EXPECT_TRUE(debug->UsesCodeSite);
    quiet->AddLog("one");
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir.path() / "log"))
        files += f.path().extension() == ".Log";
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace news::ii
