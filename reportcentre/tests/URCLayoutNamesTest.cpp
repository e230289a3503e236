// Layouts reach the scripts' vocabulary by name, so a renamed routine,
// property or method compiles and breaks the layouts that a server sends.
// These tests hold every name the shipped and the stand-in's layouts use:
// each layout is built and its script compiled as the report centre does
// (a routine, a control's member or a member of a typed result that no
// longer exists is a compile error), and each member a script reaches
// through a variable, known only at run time, must be a member of one of
// the vocabulary's classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Components/tzmchart/ui/TZMChart.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/layout/URCFrameContainer.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "screener/engine/ZQLScripter.h"
#include "testkit/Paths.h"

namespace reportcentre::tests {
namespace {

namespace fs = std::filesystem;
using screener::engine::TQEClass;

// The layouts the installation ships and the ones the stand-in serves.
std::vector<fs::path> LayoutFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"reportcentre/layouts", "testkit/standin/layouts"})
        for (const auto& entry : fs::directory_iterator(testkit::sourceDir() / folder))
            if (entry.path().extension() == ".dfm")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const fs::path& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One layout built as the report centre builds it, its script ready to compile.
struct TBuiltLayout {
    ui::TURCLayoutFrame Frame;
    std::unique_ptr<layout::TFrameContainer> Container;
    ui::TURCLayoutScript Script;

    explicit TBuiltLayout(const std::string& ABytes) {
        const auto text = layout::PrepareLayoutText(ABytes);
        if (!text)
            throw std::runtime_error("no layout text");
        ui::BuildLayoutInto(Frame, layout::ReadDfmText(*text));
        auto* script = dynamic_cast<ui::TURCScript*>(Frame.FindComponent("cscript"));
        if (!script)
            throw std::runtime_error("no cscript");
        Container = std::make_unique<layout::TFrameContainer>(script->Lines);
        for (const layout::TControlRecord& record : Container->Controls()) {
            QObject* component = Frame.FindComponent(record.Name);
            if (!component)
                continue;
            Script.AddComponent(record.Name, Frame.ComponentClass(record.Name), component);
            // A chart's series are variables of their names.
            if (auto* chart = dynamic_cast<tzmchart::TZMChart*>(component))
                for (const auto& series : chart->AllSe().Series)
                    Script.AddVariable(series->Name, series->Name);
        }
        Script.AddVariable("sectors", "");
    }
    // The compile error, or empty.
    std::string Compile() {
        try {
            Script.Scripter().SetSourceText(Container->GetScript());
            Script.Scripter().Compile();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

// The identifiers that follow a '.' in a script, strings and comments left out.
std::set<std::string> MemberNames(const std::string& AScript) {
    std::set<std::string> names;
    const std::size_t n = AScript.size();
    bool afterDot = false;
    for (std::size_t i = 0; i < n;) {
        const char c = AScript[i];
        if (c == '\'') {
            for (++i; i < n && !(AScript[i] == '\'' && (i + 1 >= n || AScript[i + 1] != '\'')); ++i)
                if (AScript[i] == '\'')
                    ++i;
            ++i;
            afterDot = false;
        } else if (c == '{') {
            i = std::min(n, AScript.find('}', i) + 1);
        } else if (c == '(' && i + 1 < n && AScript[i + 1] == '*') {
            i = std::min(n, AScript.find("*)", i) + 2);
        } else if (c == '/' && i + 1 < n && AScript[i + 1] == '/') {
            i = AScript.find('\n', i);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t e = i;
            while (e < n && (std::isalnum(static_cast<unsigned char>(AScript[e])) || AScript[e] == '_'))
                ++e;
            if (afterDot)
                names.insert(AScript.substr(i, e - i));
            i = e;
            afterDot = false;
        } else if (c == '.') {
            // "end." closes the script; ".." is a range.
            afterDot = !(i + 1 < n && AScript[i + 1] == '.');
            i += afterDot ? 1 : 2;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (std::isalnum(static_cast<unsigned char>(AScript[i])) || AScript[i] == '.'))
                ++i;
            afterDot = false;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)))
                afterDot = false;
            ++i;
        }
        if (i == std::string::npos)
            break;
    }
    return names;
}

bool AnyClassHas(screener::engine::TQEZQLScripter& AScripter, const std::string& AName) {
    const std::u16string name = platform::text::utf8ToUtf16(AName);
    for (std::int32_t k = 0; k < AScripter.Classes().Count(); ++k) {
        const TQEClass& c = AScripter.Classes()[k];
        if (c.PropertyByName(name) || c.MethodByName(name))
            return true;
    }
    return false;
}

TEST(URCLayoutNames, EveryShippedAndStandInLayoutCompiles) {
    const std::vector<fs::path> files = LayoutFiles();
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        TBuiltLayout layout(ReadFile(file));
        ASSERT_FALSE(layout.Container->GetScript().empty()) << file.filename();
        EXPECT_EQ(layout.Compile(), "") << file.filename();
    }
}

TEST(URCLayoutNames, EveryMemberALayoutReachesIsTheVocabularys) {
    std::size_t checked = 0;
    for (const fs::path& file : LayoutFiles()) {
        TBuiltLayout layout(ReadFile(file));
        for (const std::string& name : MemberNames(layout.Container->GetScript())) {
            EXPECT_TRUE(AnyClassHas(layout.Script.Scripter(), name)) << name << " in " << file.filename();
            ++checked;
        }
    }
    EXPECT_GT(checked, 50u);
}

// The member scanner itself: strings, comments, ranges and numbers hold none.
TEST(URCLayoutNames, TheMemberScannerTakesOnlyNamesAfterAPoint) {
    EXPECT_EQ(MemberNames("begin a.B := 'x.Y'; { c.D } (* e.F *) // g.H\n"
                          "  i := 1.5; j := k.L[1..2].M(n.O); end."),
              (std::set<std::string>{"B", "L", "M", "O"}));
}

}  // namespace
}  // namespace reportcentre::tests
