// The order of the terminal's lists: Chinese names by pinyin (their UTF-8
// bytes would put 中 before 国 before 安), ahead of Latin letters, which go
// without regard to case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ui/TextOrder.h"

namespace core::ui {
namespace {

TEST(TextOrder, ChineseByPinyinLettersIgnoringCase) {
    std::vector<std::string> names = {"中信证券", "国泰君安", "安信证券", "Beta", "alpha", "海通证券"};
    std::sort(names.begin(), names.end(),
              [](const std::string& A, const std::string& B) { return CompareUserText(A, B) < 0; });
    EXPECT_EQ(names, (std::vector<std::string>{"安信证券", "国泰君安", "海通证券", "中信证券", "alpha", "Beta"}));
    EXPECT_EQ(CompareUserText("ABC", "abc"), 0);
    EXPECT_EQ(CompareUserText("", ""), 0);
    EXPECT_LT(CompareUserText("", "a"), 0);
}

}  // namespace
}  // namespace core::ui
