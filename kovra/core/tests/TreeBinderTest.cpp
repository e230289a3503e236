#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/format/UILanguage.h"
#include "core/log/DayLog.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/ZrKovraTreeBinder.h"
#include "testkit/TempDir.h"

using namespace kovra;

namespace {

// A tree view's items as plain records.
class FakeItems : public IKovraTreeItems {
public:
    struct Rec {
        Rec* parent;
        TKovraTreeNode* node;
        std::string caption;
        bool hasChildren = false;
        std::vector<Rec*> children;
    };
    void BeginUpdate() override { ++updates; }
    void EndUpdate() override { --updates; }
    void Clear() override {
        all.clear();
        top.clear();
    }
    Item AddTopItem(TKovraTreeNode* n, const std::string& c) override {
        all.push_back(std::make_unique<Rec>(Rec{nullptr, n, c, false, {}}));
        top.push_back(all.back().get());
        return all.back().get();
    }
    Item AddChildItem(Item p, TKovraTreeNode* n, const std::string& c) override {
        all.push_back(std::make_unique<Rec>(Rec{static_cast<Rec*>(p), n, c, false, {}}));
        static_cast<Rec*>(p)->children.push_back(all.back().get());
        return all.back().get();
    }
    Item ParentOf(Item i) const override { return static_cast<Rec*>(i)->parent; }
    TKovraTreeNode* NodeOf(Item i) const override { return static_cast<Rec*>(i)->node; }
    bool HasChildren(Item i) const override { return static_cast<Rec*>(i)->hasChildren; }
    void SetHasChildren(Item i, bool v) override { static_cast<Rec*>(i)->hasChildren = v; }
    void ForEachItem(const std::function<void(Item)>& f) override {
        for (auto& r : all)
            f(r.get());
    }
    static std::vector<std::string> captions(const std::vector<Rec*>& items) {
        std::vector<std::string> out;
        for (const Rec* r : items)
            out.push_back(r->caption);
        return out;
    }

    std::vector<std::unique_ptr<Rec>> all;
    std::vector<Rec*> top;
    int updates = 0;
};

class FolderLog : public core::log::TZrBaseLog {
public:
    explicit FolderLog(std::filesystem::path f) : TZrBaseLog({}), folder_(std::move(f)) {}
    std::filesystem::path GetLogPath() const override { return folder_; }

private:
    std::filesystem::path folder_;
};

struct N {
    const char* name;
    std::uint32_t id, parent;
    bool folder;
};

std::unique_ptr<TKovraTree> treeOf(const std::vector<N>& nodes) {
    TKovraTreeSerializer w;
    for (const N& n : nodes)
        w.TreeNodes.push_back({n.name, n.id, n.parent, n.folder});
    auto tree = LoadKovraTreeFromStream(w.Serialize(true, 1.0), 0);
    tree->DBId = 0;
    tree->Language = core::format::kLanguageChinese;
    return tree;
}

// Root, then each top folder with its subtree, indicators before subfolders.
const std::vector<N> kCatalogue = {
    {"宏观", 1, 0, true},       {"国民经济", 10, 1, true}, {"GDP", 11, 10, false}, {"季度", 12, 10, true},
    {"GDP季度", 13, 12, false}, {"价格", 20, 1, true},     {"CPI", 21, 20, false},
};

}  // namespace

TEST(TreeBinderTest, TopLevelFirstThenChildrenOnce) {
    SetCurrentDatabaseId(0);
    auto tree = treeOf(kCatalogue);
    FakeItems view;
    TZrKovraTreeBinder binder;
    binder.KovraTree = tree.get();
    binder.TreeView = &view;
    binder.IsUseCaption = true;
    binder.BindTop();
    EXPECT_EQ(view.updates, 0);
    EXPECT_EQ(FakeItems::captions(view.top), (std::vector<std::string>{"国民经济", "价格"}));
    EXPECT_TRUE(view.top[0]->hasChildren);
    EXPECT_TRUE(view.top[0]->children.empty());

    binder.FillChildren(view.top[0]);
    EXPECT_EQ(FakeItems::captions(view.top[0]->children), (std::vector<std::string>{"GDP", "季度"}));
    EXPECT_FALSE(view.top[0]->children[0]->hasChildren);
    EXPECT_TRUE(view.top[0]->children[1]->hasChildren);
    binder.FillChildren(view.top[0]);  // once only
    EXPECT_EQ(view.top[0]->children.size(), 2u);
    // An indicator read from a file starts fetched: nothing to add.
    binder.FillChildren(view.top[0]->children[0]);
    EXPECT_TRUE(view.top[0]->children[0]->children.empty());

    binder.ResetFetchedState();
    EXPECT_EQ(tree->Nodes[2]->PFlags, 0);
    EXPECT_EQ(tree->Nodes[1]->PFlags, 16);

    FakeItems whole;
    binder.TreeView = &whole;
    binder.BindTop();
    binder.BindAll();
    ASSERT_EQ(whole.top.size(), 2u);
    EXPECT_EQ(FakeItems::captions(whole.top[0]->children), (std::vector<std::string>{"GDP", "季度"}));
    EXPECT_EQ(FakeItems::captions(whole.top[0]->children[1]->children), (std::vector<std::string>{"GDP季度"}));
    EXPECT_EQ(FakeItems::captions(whole.top[1]->children), (std::vector<std::string>{"CPI"}));
}

TEST(TreeBinderTest, AFolderOutOfOrderIsLoggedAndStopsThePass) {
    SetCurrentDatabaseId(0);
    testkit::TempDir tmp;
    FolderLog log(tmp / "log");
    auto tree = treeOf({{"root", 1, 0, true},
                        {"A", 10, 1, true},
                        {"a1", 11, 10, false},
                        {"B", 20, 1, true},
                        {"A-sub", 12, 10, true},  // belongs under A, which is no longer an ancestor
                        {"x", 13, 12, false}});
    FakeItems view;
    TZrKovraTreeBinder binder;
    binder.KovraTree = tree.get();
    binder.TreeView = &view;
    binder.Log = &log;
    binder.BindTop();
    binder.BindAll();
    std::string text;
    for (auto& e : std::filesystem::directory_iterator(tmp / "log"))
        text += tmp.read("log/" + e.path().filename().string());
    EXPECT_NE(text.find("Parent Not found,Index:4 ,NodeId:12, ParentId:10"), std::string::npos) << text;
    EXPECT_TRUE(view.top[1]->children.empty());  // the pass stopped before B's children
    EXPECT_EQ(view.top[0]->children.size(), 1u);
}

TEST(TreeBinderTest, AnotherDatabaseOrLanguageStopsBinding) {
    auto tree = treeOf(kCatalogue);
    FakeItems view;
    TZrKovraTreeBinder binder;
    binder.KovraTree = tree.get();
    binder.TreeView = &view;
    SetCurrentDatabaseId(2);
    binder.BindTop();
    EXPECT_TRUE(view.top.empty());
    SetCurrentDatabaseId(0);
    tree->Language = core::format::kLanguageEnglish;
    binder.BindTop();
    EXPECT_TRUE(view.top.empty());
}
