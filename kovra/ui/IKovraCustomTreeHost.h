#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the user-data dialogs ask of the tree of the user's own indicators
// that opened them: its loaded indicators, the node limit, the same-name
// rule among siblings, the selection, removing and rebinding nodes. The
// page implements it over its tree view; tests over a tree of their own.
// Main thread.
namespace kovra {

class TZrKovraCustomIndicate;
class TZrKovraCustomTree;

class IKovraCustomTreeHost {
public:
    static constexpr int kNodeCountLimit = 1000;

    // The user's indicators (the tree's nodes' data), or null before they loaded.
    virtual TZrKovraCustomTree* CustomTree() = 0;
    // True, after telling the user, when adding AAdd nodes passes the limit.
    virtual bool CheckIsOutOfNodeCountLimit(int AAdd) = 0;
    // Whether the folder AParent (null: the top level) has a child of that
    // kind with exactly that name.
    virtual bool IsHasSameNameChildNode(const TZrKovraCustomIndicate* AParent, const std::string& AName,
                                        bool AIsFolder) = 0;
    // The selected indicators in selection order.
    virtual std::vector<TZrKovraCustomIndicate*> SelectedIndicates() = 0;
    virtual void SetSelectedIndicates(const std::vector<TZrKovraCustomIndicate*>& AIndicates) = 0;
    // Removes the indicator's node with its descendants from the tree and
    // frees their indicators.
    virtual void DeleteIndicateNode(TZrKovraCustomIndicate* AIndicate) = 0;
    // Shows the tree again from CustomTree (after indicators came or went).
    virtual void RebuildKovraTreeNodes() = 0;

protected:
    ~IKovraCustomTreeHost() = default;
};

}  // namespace kovra
