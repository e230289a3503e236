#include <gtest/gtest.h>

#include "outside/Bindoka/Bindoka.h"
#include "platform/text/Text.h"
#include "testkit/TempDir.h"

namespace {

// A layout declared GBK is read as the terminal's UTF-8, from a file or from
// bytes, and only its own nodes count.
TEST(BindokaDocument, ReadsLayoutsDeclaredInCodePage936) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<!-- 注释 -->\n<frame caption=\"行情\"><page/></frame>";
    const std::string bytes = platform::text::utf8ToCp936(text);
    ASSERT_NE(bytes, text);  // the Chinese characters are two bytes each
    testkit::TempDir dir;
    const auto file = dir.write("Layout.hqc", bytes);
    for (bool fromFile : {true, false}) {
        bindoka::TBinDocument doc;
        ASSERT_TRUE(fromFile ? doc.LoadFile(file) : doc.LoadText(bytes));
        const bindoka::TBinNode root = doc.Root();
        ASSERT_TRUE(root);
        EXPECT_EQ(root.Name(), "frame");
        EXPECT_EQ(root.AttributeValue("caption").value_or(""), "行情");
        EXPECT_EQ(root.ChildCount(), 1u);
    }
    bindoka::TBinDocument bad;
    EXPECT_FALSE(bad.LoadText("<frame>"));
    EXPECT_FALSE(bad.Root());
}

}  // namespace
