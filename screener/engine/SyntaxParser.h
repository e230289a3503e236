#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A parser driven by a grammar given as text at run time: recursive descent
// with backtracking (ordered choice, greedy optional and repeated parts, no
// memoisation) that builds a tree with one node per matched rule reference.
// Code generation hangs on the rules: a tree scan calls each rule's events
// before and after the children of its nodes.
//
// Grammar notation (one rule per line, "<name>[R]:syntax"): a blank matches
// any run of blanks (and the remarks between them); "text" is a literal
// string; <name> a rule reference; [x] optional; (x) one or more; {a|b}
// ordered choice; # a digit; @ a letter or "_"; $ a quoted string; % any
// character; &d a character of custom set d; & a character the rule's
// OnAcceptCharacter accepts; ~ a word end (a blank, consumed, or "(", left);
// any other character itself, a-z matching either case.
//
// Positions are 1-based UTF-16 positions in the input. Matching depth and
// effort are bounded (MaxDepth, MaxEffort); a check that reaches a bound ends
// as srIncorrect instead of exhausting the stack or the processor.
namespace screener::engine {

enum TSyntaxResult : std::uint8_t { srNotDefined, srCorrect, srIncomplete, srOverFlow, srIncorrect };

struct TParsingResults {
    TSyntaxResult Result = srNotDefined;
    char16_t Suggestion = 0;
    std::int32_t InputPos = 0;
    std::int32_t SyntaxPos = 0;
    std::int32_t NoTerminalIndex = 0;
    std::int32_t MaxInputPos = 0;
    TSyntaxResult LastResult = srNotDefined;
};

class TQESyntaxParser;
class TNoTerminalNode;
class TNoTerminals;
struct TInclude;

using TNodeScanProc = std::function<void(TNoTerminalNode&)>;
using TAcceptNodeProc = std::function<bool(TNoTerminalNode&)>;
// The node whose children are being matched, and the character's position.
using TAcceptCharProc = std::function<bool(TNoTerminalNode&, std::int32_t)>;
using TNodeStringChangeProc = std::function<std::u16string(TNoTerminalNode&)>;

namespace parser_detail {
struct Element;
using Sequence = std::vector<Element>;
}  // namespace parser_detail

// One grammar rule.
class TNoTerminal {
public:
    TNoTerminal(TNoTerminals& AOwner, std::u16string AIdS, std::u16string ASyntax);
    ~TNoTerminal();

    std::u16string IdS;
    std::u16string Syntax;      // compiled: rule names replaced by <index>
    std::u16string SyntaxText;  // as written
    TNodeScanProc OnBeforeNodeScan;
    TNodeScanProc OnAfterNodeScan;
    TAcceptNodeProc OnAcceptNode;
    TAcceptCharProc OnAcceptCharacter;
    TNodeStringChangeProc OnNodeStringChange;
    bool ReverseScanning = false;

    void AssignNodeScanningEvents(TNodeScanProc AOnBeforeNodeScan, TNodeScanProc AOnAfterNodeScan);
    TNoTerminals& NoTerminals() const { return *owner_; }

    // The compiled syntax as elements, read once per syntax text.
    const parser_detail::Sequence& Elements() const;

private:
    TNoTerminals* owner_;
    mutable std::unique_ptr<parser_detail::Sequence> elements_;
    mutable std::u16string elementsOf_;
};

class TNoTerminals {
public:
    TNoTerminal& Add(std::u16string AIdS, std::u16string ASyntax);
    void Delete(std::int32_t AIndex);  // nothing when out of range
    std::int32_t IndexOf(std::u16string_view AIdS) const;
    // Replaces the rules by the grammar: one rule per line (see the notation).
    void LoadFromStrings(const std::vector<std::u16string>& AList);
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Raises the list index error out of range.
    TNoTerminal& operator[](std::int32_t AIndex) const;

private:
    std::vector<std::unique_ptr<TNoTerminal>> items_;
};

// The children of a node.
class TNoTerminalNodes {
public:
    explicit TNoTerminalNodes(TNoTerminalNode& AOwner) : owner_(&AOwner) {}
    TNoTerminalNode& Node() const { return *owner_; }
    TNoTerminalNode& Add(std::int32_t ANoTermIndex);
    void Delete(std::int32_t AIndex);  // nothing when out of range
    std::int32_t IndexOf(std::int32_t ANoTerminalIndex) const;
    TNoTerminalNode* FindByNoTerminalName(std::u16string_view AName) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TNoTerminalNode& operator[](std::int32_t AIndex) const { return *items_[static_cast<std::size_t>(AIndex)]; }
    std::int32_t IndexOfNode(const TNoTerminalNode& ANode) const;

private:
    friend class TNoTerminalNode;
    friend class TQESyntaxParser;
    TNoTerminalNode* owner_;
    std::vector<std::unique_ptr<TNoTerminalNode>> items_;
};

// One node of the syntax tree: a matched rule reference and the input span it
// covers (trailing blanks and remarks consumed inside the rule included).
class TNoTerminalNode {
public:
    TNoTerminalNode(TQESyntaxParser& AParser, TNoTerminalNodes* AOwnerNodes, std::int32_t ANoTerminalIndex);
    ~TNoTerminalNode();
    TNoTerminalNode(const TNoTerminalNode&) = delete;
    TNoTerminalNode& operator=(const TNoTerminalNode&) = delete;

    std::int32_t NoTerminalIndex() const { return noTerminalIndex_; }
    std::int32_t InputInitialPos() const { return initialPos_; }
    std::int32_t InputFinalPos() const { return finalPos_; }
    void SetInputInitialPos(std::int32_t APos);  // records the parser's current include
    void SetInputFinalPos(std::int32_t APos);    // must end in the include it started in
    TNoTerminalNodes& Nodes() { return nodes_; }
    const TNoTerminalNodes& Nodes() const { return nodes_; }
    TQESyntaxParser& qeSyntaxParser() const { return *parser_; }
    TInclude* Include() const { return include_; }

    TNoTerminalNodes* OwnerNodes() const { return ownerNodes_; }
    TNoTerminalNode* ParentNode() const { return ownerNodes_ ? ownerNodes_->owner_ : nullptr; }
    TNoTerminal& NoTerminal() const;
    std::int32_t Count() const { return nodes_.Count(); }
    TNoTerminalNode& Node(std::int32_t AIndex) const { return nodes_[AIndex]; }

    std::u16string InputToken() const;
    // The token cut before the first remark opener of the parser.
    std::u16string StrToken() const;
    std::int32_t InitialPos() const;  // relative to the parent's first position (1 = its first)
    std::int32_t FinalPos() const;
    void SetInitialPos(std::int32_t APos);
    void SetFinalPos(std::int32_t APos);
    std::int32_t TokenLenght() const { return finalPos_ - initialPos_ + 1; }
    void SetTokenLenght(std::int32_t ALength);
    char16_t CharAt(std::int32_t AOffset) const;  // 0-based offset into the token; 0 outside

    // Editing the source through the tree: the parser's input changes in
    // place and every node keeps covering its own text. Positions are 1-based
    // relative to the token. Ranges and insertion points are checked: they
    // must lie in the token and must not cut a child (whole children may be
    // covered; they go with the text).
    void ChangeNodeString(std::u16string_view s);
    void ChangeSubString(std::u16string_view s, std::int32_t i, std::int32_t f);
    void FindAndReplaceSubString(std::u16string_view s, std::u16string_view s1);
    void InsertPrefixSubString(std::u16string_view s);
    void InsertSufixSubString(std::u16string_view s);
    void InsertSubString(std::u16string_view s, std::int32_t p);
    TNoTerminalNode& InsertSubNodeString(std::u16string_view s, std::int32_t p, std::int32_t ANoTerm);
    void DeletePrefixSubstring(std::int32_t n);
    void DeleteSufixSubString(std::int32_t n);
    void DeleteSubNode(std::int32_t i);
    // Moves this node's text to insertion point p of ARefNode (this node's own
    // parent when null) and makes the node a child of ARefNode there.
    void MoveToPosition(TNoTerminalNode* ARefNode, std::int32_t p);

private:
    friend class TQESyntaxParser;
    friend class TNoTerminalNodes;
    void checkRange(std::int32_t i, std::int32_t f) const;
    void checkPoint(std::int32_t p) const;
    void replaceRange(std::int32_t AFrom, std::int32_t ATo, std::u16string_view s);  // absolute, ATo exclusive
    void shiftAll(std::int32_t d);

    TQESyntaxParser* parser_;
    TNoTerminalNodes* ownerNodes_;
    std::int32_t noTerminalIndex_;
    std::int32_t initialPos_ = -1;
    std::int32_t finalPos_ = -1;
    TNoTerminalNodes nodes_;
    TInclude* include_ = nullptr;
};

struct TSyntaxComment {
    std::u16string OpenString;
    std::u16string CloseString;
};

struct TInclude {
    std::u16string Name;
    void* InfoObject = nullptr;  // the host's, not owned
    std::u16string InputBuffer;
};

// Where the tree dump goes (a tree view of a debugging window, a test).
class ISyntaxTreeSink {
public:
    virtual ~ISyntaxTreeSink() = default;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Clear() = 0;
    // The new item's id; AParent -1 for a top item.
    virtual int AddItem(int AParent, const std::u16string& AText) = 0;
    virtual void ExpandAll() = 0;
};

using TExtractRemarkEvent = std::function<void(TQESyntaxParser&, std::int32_t AStartPos, std::int32_t AFinalPos)>;
using TRefuseNodeEvent = std::function<void(TNoTerminalNode&)>;
using TRefuseInputEvent = std::function<void(TInclude* AInclude, std::int32_t AInputPos)>;
using TIncludeInputEvent = std::function<void(TQESyntaxParser&, const std::u16string& AName,
                                              std::u16string& AInputBuffer, void*& AInfoObject)>;

class TQESyntaxParser {
public:
    // Far above what the screener's generated scripts need: a ten-condition
    // plan of 180 lines nests 35 deep and takes about 14,000 sub-matches; 1500
    // allows about 490 nested parentheses.
    static constexpr std::int32_t kDefaultMaxDepth = 1500;
    static constexpr std::int64_t kDefaultMaxEffort = 5'000'000;

    TQESyntaxParser();
    ~TQESyntaxParser();
    TQESyntaxParser(const TQESyntaxParser&) = delete;
    TQESyntaxParser& operator=(const TQESyntaxParser&) = delete;

    // Grammar and source.
    void SetGrammar(const std::vector<std::u16string>& ALines);
    const std::vector<std::u16string>& Grammar() const { return grammar_; }
    TNoTerminals& NoTerminals() { return noTerminals_; }
    void SetStrings(const std::vector<std::u16string>& ALines);  // Input := lines, each + CR LF
    const std::vector<std::u16string>& Strings() const { return strings_; }
    const std::u16string& Input() const { return input_; }
    void SetInput(std::u16string AInput);  // only while processing remarks

    void Clear();
    // Matches the input against rule 0 and builds the tree; only srCorrect in
    // AResults.Result means the input is a sentence of the grammar.
    void CheckLanguage(TParsingResults& AResults);
    bool ScanSyntaxTree();
    void ScanNode(TNoTerminalNode& ANode);
    void BuildSyntaxTreeView(ISyntaxTreeSink& ATreeView);
    std::u16string RebuildFromNodes();
    TNoTerminalNode& FindNodeByPosition(std::int32_t p);
    bool TestInputString(std::int32_t APos, std::u16string_view s, bool ACaseSensitive) const;
    void IncludeInput(const std::u16string& AName);  // only from OnExtractRemark

    bool Parsing() const { return parsing_; }
    std::int64_t Effort() const { return effort_; }
    TNoTerminalNode& Node() { return *root_; }
    std::int32_t ScanningInputPos() const { return scanningInputPos_; }
    bool DisableBranching = false;
    char16_t StringDelimitter = u'\'';
    std::u16string CustomLexemes[10];
    std::vector<TSyntaxComment> Comments;

    std::int32_t CurrentInputPos() const { return currentInputPos_; }
    std::int32_t CurrentMaxInputPos() const { return currentMaxInputPos_; }
    void SetCurrentInputPos(std::int32_t APos);
    void SetCurrentMaxInputPos(std::int32_t APos);
    bool ContinueOnRemarks() const { return continueOnRemarks_; }
    void SetContinueOnRemarks(bool AValue);
    bool ProcessingRemarks() const { return processingRemarks_; }
    TInclude* CurrentInclude() const { return currentInclude_; }
    const std::vector<std::unique_ptr<TInclude>>& Includes() const { return includes_; }

    TExtractRemarkEvent OnExtractRemark;
    TRefuseNodeEvent OnRefuseNode;
    TRefuseInputEvent OnRefuseRemarks;
    TIncludeInputEvent OnIncludeInput;

    std::int32_t MaxDepth = kDefaultMaxDepth;
    std::int64_t MaxEffort = kDefaultMaxEffort;

private:
    friend class TNoTerminalNode;
    struct SavedInput {
        TInclude* Include;
        std::int32_t InputPosition;
        std::int32_t MaxInputPosition;
        std::u16string InputBuffer;
    };
    struct MatchState;

    bool parseSequence(TNoTerminalNodes& ANodes, const parser_detail::Sequence& ASeq, std::int32_t APos,
                       std::int32_t ANoTerminalIndex, TParsingResults& AResults, std::int32_t ADepth);
    void skipRemarks(std::int32_t& APos, TParsingResults& AResults);
    bool atInputEnd(std::int32_t& APos, TSyntaxResult ACurrent, TParsingResults& AResults);
    void dropNodes(TNoTerminalNodes& ANodes, std::int32_t ACount);
    void refuseRemarks(std::int32_t AElementStart, bool ADebugLine);
    bool matchesAt(std::int32_t APos, std::u16string_view s) const;
    std::u16string stripRemark(std::u16string_view AToken) const;

    bool parsing_ = false;
    std::int64_t effort_ = 0;
    std::unique_ptr<TNoTerminalNode> root_;
    TNoTerminals noTerminals_;
    std::vector<std::u16string> grammar_;
    std::u16string input_;
    std::vector<std::u16string> strings_;
    std::int32_t scanningInputPos_ = 0;
    std::int32_t currentInputPos_ = 0;
    std::int32_t currentMaxInputPos_ = 0;
    bool continueOnRemarks_ = false;
    bool processingRemarks_ = false;
    std::vector<SavedInput> savedInputs_;
    TInclude* currentInclude_ = nullptr;
    std::vector<std::unique_ptr<TInclude>> includes_;
    std::int32_t lastRemarkFound_ = 0;
};

// A 0-based offset into the text of the lines (each line + CR LF) as a 1-based
// row and column; past the text: the line count plus one, column 1. The CR
// and the LF of a line of length L are its column L + 1.
void StringsPosToRowCol(const std::vector<std::u16string>& AStrings, std::int32_t APos, std::int32_t& ARow,
                        std::int32_t& ACol);

}  // namespace screener::engine
