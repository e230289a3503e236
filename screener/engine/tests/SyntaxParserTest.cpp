/*
 * Drives a parser whose grammar is given as text rules and checks its verdicts, its tree of nodes,
 * its events and its edits of the source. A test sets a grammar, hooks events onto the rules, sets
 * the input lines and runs the check, which fills a results record and leaves the tree in the
 * parser. The verdict tells whether the input fits, is wrong, breaks off too early or goes on past
 * the rule. Positions in the parser's text count from 1, and an input line brings a CR LF that the
 * grammar has to take. Some tests reuse one parser, so a check must not disturb the next.
 */
#include <gtest/gtest.h>

#include "screener/engine/ScriptErrors.h"
#include "screener/engine/SyntaxParser.h"
#include "screener/engine/Variant.h"

using namespace screener::engine;

namespace {

// Children's rule names and tokens, "name=token" in tree order.
void dump(const TNoTerminalNode& n, std::u16string& out) {
    // The node passed in is not written itself, only what hangs below it, and a node comes before
    // its own children. Depth leaves no mark, so trees of different shape can give the same text.
    for (std::int32_t i = 0; i < n.Count(); ++i) {
        const auto& c = n.Node(i);
        out += c.NoTerminal().IdS + u"=" + c.InputToken() + u";";
        dump(c, out);
    }
}

}  // namespace

TEST(SyntaxParser, EmptyGrammarFailsWithTheIndexError) {
    TQESyntaxParser p;
    p.SetStrings({u"x"});
    TParsingResults r;
    EXPECT_THROW(p.CheckLanguage(r), EListError);
    // The exception must not leave the parser marked as busy.
    EXPECT_FALSE(p.Parsing());
}

// A blank rule consumes nothing from these inputs, so the verdict depends on what is left over. An
// empty list of lines leaves nothing, while a single line leaves at least its CR LF.
TEST(SyntaxParser, BlankRuleMatchesOnlyEmptyInput) {
    TQESyntaxParser p;
    p.SetGrammar({u""});
    TParsingResults r;
    p.SetStrings({});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    p.SetStrings({u"{only a remark}"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srOverFlow);  // the CR LF of the line remains
    p.SetStrings({u"x"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srOverFlow);
}

// Each grammar rule 0 ends with a blank, which takes the line's CR LF.
TEST(SyntaxParser, ElementTable) {
    // In this notation [..] may match nothing, (..) must match once or more and {..|..} takes one
    // alternative. So a[b]c accepts "ac" but a(b)c refuses it.
    struct Case {
        const char16_t* rule;
        const char16_t* input;
        TSyntaxResult expected;
    } cases[] = {
        {u"<s>:begin ", u"BeGiN", srCorrect},
        {u"<s>:\u00e9 ", u"\u00c9", srIncorrect},  // only a-z match either case
        {u"<s>:\"x\" ", u"X", srCorrect},
        {u"<s>:not~a ", u"not a", srCorrect},
        {u"<s>:not~\"(\" ", u"not(", srCorrect},  // "(" is left for the next element
        {u"<s>:not~ ", u"nota", srIncorrect},
        {u"<s>:# ", u"7", srCorrect},
        {u"<s>:# ", u"\u0667", srIncorrect},  // Arabic-Indic seven
        {u"<s>:@ ", u"_", srCorrect},
        {u"<s>:@ ", u"\u00e9", srIncorrect},
        {u"<s>:$ ", u"'It''s'", srCorrect},
        {u"<s>:$ ", u"'open", srIncomplete},
        {u"<s>:% ", u"\u4e2d", srCorrect},
        {u"<s>:a[b]c ", u"ac", srCorrect},
        {u"<s>:a(b)c ", u"abbbc", srCorrect},
        {u"<s>:a(b)c ", u"ac", srIncorrect},
        {u"<s>:{ab|a}c ", u"ac", srCorrect},
        {u"<s>:[{-|+}](#) ", u"-", srIncorrect},  // a matched element is never retried
        {u"<s>:abc ", u"ab", srIncorrect},        // the CR is met where c is expected
        {u"<s>:x", u"x", srOverFlow},
        {u"<s>:a|b) ", u"a|b)", srCorrect},   // stray closers and bars are literal
        {u"<s>:([a])b ", u"aab", srCorrect},  // a repetition of what matches nothing ends
    };
    for (const auto& c : cases) {
        // A new parser for each case keeps one rule's state out of the next.
        TQESyntaxParser p;
        p.SetGrammar({c.rule});
        p.SetStrings({c.input});
        TParsingResults r;
        p.CheckLanguage(r);
        EXPECT_EQ(r.Result, c.expected) << U8(c.rule) << " / " << U8(c.input);
    }
}

// SetGrammar takes a malformed rule without complaint, and the exception comes from the check when
// the walk gets to the bad element. With "x" the leading a does not match and the rest of the rule
// is not looked at. With "abc" the a matches and the walk runs into it.
TEST(SyntaxParser, GrammarFaultsRaiseWhenReached) {
    struct Case {
        const char16_t* rule;
        const char* message;
    } cases[] = {
        {u"<s>:a\"bc", "Incorrect grammar. Literal string not terminated on 's'"},
        {u"<s>:a[bc", "Incorrect grammar. Subexpression not terminated on 's'"},
        {u"<s>:a() ", "Incorrect grammar. Subexpression is empty on 's'"},
    };
    for (const auto& c : cases) {
        TQESyntaxParser p;
        p.SetGrammar({c.rule});
        p.SetStrings({u"x"});
        TParsingResults r;
        EXPECT_NO_THROW(p.CheckLanguage(r));  // "a" fails first: the fault is never reached
        p.SetStrings({u"abc"});
        try {
            p.CheckLanguage(r);
            // Without this line a check that raises nothing would pass unnoticed.
            ADD_FAILURE() << U8(c.rule);
        } catch (const EParserError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_FALSE(p.Parsing());
    }
}

TEST(SyntaxParser, RulesResolveByNameAndBlankLinesShiftIndexes) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:<WORD> (<word> )", u"", u"<word>:(@)", u"<word>:#"});
    EXPECT_EQ(p.NoTerminals()[0].Syntax, u"<2> (<2> )");  // the first "word", ignoring case
    // The first reference takes "ab" and the repetition takes "cd", with its blank taking the CR
    // LF. Had the names led to rule 3, which wants a digit, "ab" would be refused.
    p.SetStrings({u"ab cd"});
    TParsingResults r;
    p.CheckLanguage(r);
    ASSERT_EQ(r.Result, srCorrect);
    std::u16string tree;
    dump(p.Node(), tree);
    EXPECT_EQ(tree, u"word=ab;word=cd;");
}

// The literal opened in the first rule is still open when the second is read. The < of one and the
// > of the other are therefore both quoted text, and both syntaxes stay as written instead of
// being resolved to an index.
TEST(SyntaxParser, QuoteFlagRunsAcrossRules) {
    TQESyntaxParser p;
    p.SetGrammar({u"<a>:\"<b", u"<b>:>\""});
    EXPECT_EQ(p.NoTerminals()[0].Syntax, u"\"<b");
    EXPECT_EQ(p.NoTerminals()[1].Syntax, u">\"");
}

TEST(SyntaxParser, RemarksAreSkippedAndDoNotNest) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:a b "});
    // This pair is added to the braces and does not replace them: the first input below still
    // relies on { and }.
    p.Comments.push_back({u"(*", u"*)"});
    TParsingResults r;
    for (const char16_t* ok : {u"a {x{y} b", u"a(*z*) b", u"A (* *)B"}) {
        p.SetStrings({ok});
        p.CheckLanguage(r);
        EXPECT_EQ(r.Result, srCorrect) << U8(ok);
    }
    // The remark ends at {x}, so the parser meets y where b is expected.
    p.SetStrings({u"a {x} y} b"});  // the first } closes
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncorrect);
    // An unclosed remark gives the same verdict as an unclosed string: the text broke off, it was
    // not wrong.
    p.SetStrings({u"a {b"});  // an open remark runs to the end
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncomplete);
}

// The optional group matches x and y, then wants z and meets the CR. Its two nodes are withdrawn,
// y before x, and the position goes back to the start. The second reference to x then matches the
// first character and "y" is left over, hence the overflow.
TEST(SyntaxParser, FailedOptionalLeavesNoNodesAndReportsThemLastFirst) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:[<x><y>z]<x> ", u"<x>:x", u"<y>:y"});
    std::vector<std::u16string> refused;
    p.OnRefuseNode = [&](TNoTerminalNode& n) { refused.push_back(n.NoTerminal().IdS); };
    p.SetStrings({u"xy"});
    TParsingResults r;
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srOverFlow);  // [..] gave up "xy"; <x> then takes the x alone
    EXPECT_EQ(refused, (std::vector<std::u16string>{u"y", u"x"}));
    // One node is left, from the second reference. A count of 3 would mean that the withdrawn
    // nodes had stayed in the tree.
    ASSERT_EQ(p.Node().Count(), 1);
    EXPECT_EQ(p.Node().Node(0).InputToken(), u"x");
}

// A handler that returns false makes a matched node count as not matched. "END" fits the id rule
// by its letters, but the handler refuses it, and no other alternative takes it.
TEST(SyntaxParser, AcceptEventsVetoNodes) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:{<kw>|<id>} ", u"<kw>:if", u"<id>:(@)"});
    // Index 2 is the id rule. The handler can be set only after SetGrammar, which creates the
    // rules. It is given the whole token, which is why "ends" passes although it begins with the
    // refused word.
    p.NoTerminals()[2].OnAcceptNode = [](TNoTerminalNode& n) { return !SameName(n.InputToken(), u"end"); };
    TParsingResults r;
    p.SetStrings({u"if"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    p.SetStrings({u"END"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncorrect);
    p.SetStrings({u"ends"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
}

// A bare & asks the rule's character event, and &0 accepts a character from custom set 0. In "xx!"
// the repetition takes both x, stops at the ! and leaves it to the set. In "xy!" it stops at y,
// which the set does not hold.
TEST(SyntaxParser, HostCharacterAndCustomSets) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:(&)&0 "});
    p.CustomLexemes[0] = u"!";
    p.NoTerminals()[0].OnAcceptCharacter = [&](TNoTerminalNode&, std::int32_t APos) {
        // The event's position counts from 1 and the string index from 0, hence the subtraction.
        return p.Input()[static_cast<std::size_t>(APos) - 1] == u'x';
    };
    TParsingResults r;
    p.SetStrings({u"xx!"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    p.SetStrings({u"xy!"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncorrect);
}

TEST(SyntaxParser, DepthAndEffortBoundsEndTheCheck) {
    TQESyntaxParser p;
    p.SetGrammar({u"<e>:{\"(\"<e>\")\"|x} "});
    // Each parenthesis opens another level of the rule, and no x ever ends the descent. The parser
    // has to give up by itself, with an ordinary verdict and not an exception.
    std::u16string deep(5000, u'(');
    p.SetStrings({deep});
    TParsingResults r;
    p.CheckLanguage(r);  // no stack exhaustion
    EXPECT_EQ(r.Result, srIncorrect);
    EXPECT_FALSE(p.Parsing());

    // Nested optional alternatives backtrack exponentially without the bound.
    TQESyntaxParser q;
    q.SetGrammar({u"<s>:<a> z ", u"<a>:[{<b><b>|<b>}]", u"<b>:[{x<a>|x}]"});
    q.MaxEffort = 100000;
    // The text holds no z, so it could not match even with unlimited effort. The verdict alone
    // therefore does not show that the bound worked; the effort count below does.
    q.SetStrings({std::u16string(60, u'x') + u"y"});
    q.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncorrect);
    // The step that crosses the bound is counted too, which allows one more than the maximum.
    EXPECT_LE(q.Effort(), 100001);
}

TEST(SyntaxParser, StringsPosToRowCol) {
    const std::vector<std::u16string> lines{u"ab", u"", u"cde"};  // "ab\r\n\r\ncde\r\n"
    // Offsets count from 0 here, rows and columns from 1. Offsets 2 and 3 are the CR and LF of the
    // first line and share column 3. The text has 11 characters, so 11 and anything beyond it land
    // at the start of a fourth row.
    struct Case {
        std::int32_t pos, row, col;
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 1, 3},  {4, 2, 1},
                 {6, 3, 1}, {8, 3, 3}, {9, 3, 4}, {11, 4, 1}, {100, 4, 1}};
    for (const auto& c : cases) {
        std::int32_t row = 0, col = 0;
        StringsPosToRowCol(lines, c.pos, row, col);
        EXPECT_EQ(row, c.row) << c.pos;
        EXPECT_EQ(col, c.col) << c.pos;
    }
}

// The first event runs before a node's children and the second after them, so the parentheses in
// the trace show the nesting.
TEST(SyntaxParser, ScanCallsRuleEventsAroundChildren) {
    TQESyntaxParser p;
    // The R after the name reverses the scan of that rule's children: c comes before b.
    p.SetGrammar({u"<s>:<l> <r> ", u"<l>:(@)", u"<r>R:<l> <l>"});
    std::u16string trace;
    for (std::int32_t i = 0; i < 3; ++i)
        p.NoTerminals()[i].AssignNodeScanningEvents([&](TNoTerminalNode& n) { trace += u"(" + n.StrToken(); },
                                                    [&](TNoTerminalNode& n) {
                                                        trace += u")";
                                                        (void)n;
                                                    });
    p.SetStrings({u"a b c"});
    TParsingResults r;
    p.CheckLanguage(r);
    ASSERT_EQ(r.Result, srCorrect);
    // The events belong to this scan. Had they fired during the check as well, the exact
    // comparison of the trace would fail.
    p.ScanSyntaxTree();
    // The root spans the whole input; <r> scans its children last first.
    EXPECT_EQ(trace, u"(a b c\r\n(a)(b c(c)(b)))");
}

// Each edit works on the text that the one before it left, so the steps cannot be reordered.
TEST(SyntaxParser, NodeEditsKeepPositionsConsistent) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:(<w> )", u"<w>:(@)"});
    p.SetStrings({u"ab cd ef"});
    TParsingResults r;
    p.CheckLanguage(r);
    ASSERT_EQ(r.Result, srCorrect);
    TNoTerminalNode& root = p.Node();
    ASSERT_EQ(root.Count(), 3);
    // "cd" grows by one character, so the node for "ef" has to move one place to the right to keep
    // its token.
    root.Node(1).ChangeNodeString(u"XYZ");
    EXPECT_EQ(p.Input(), u"ab XYZ ef\r\n");
    EXPECT_EQ(root.Node(2).InputToken(), u"ef");
    root.Node(0).InsertSufixSubString(u"!");
    EXPECT_EQ(p.Input(), u"ab! XYZ ef\r\n");
    EXPECT_EQ(root.Node(1).InputToken(), u"XYZ");
    EXPECT_EQ(root.Node(2).InputToken(), u"ef");
    root.Node(2).DeletePrefixSubstring(1);
    EXPECT_EQ(root.Node(2).InputToken(), u"f");
    // The root must stretch and shrink with the edits made in its children.
    EXPECT_EQ(root.InputToken(), p.Input());
    // Addresses are compared: the lookup has to return the node of the tree itself.
    EXPECT_EQ(&p.FindNodeByPosition(5), &root.Node(1));
    // Only the node's own text moves, so the blanks from both sides of it now stand together. The
    // children are reordered to match the text, and index 1 means "ab!" from here on.
    root.Node(1).MoveToPosition(nullptr, 1);
    EXPECT_EQ(p.Input(), u"XYZab!  f\r\n");
    EXPECT_EQ(root.Node(0).InputToken(), u"XYZ");
    EXPECT_EQ(root.Node(1).InputToken(), u"ab!");
    EXPECT_EQ(root.Node(2).InputToken(), u"f");
}

// The text "ab cd" with its CR LF has 7 characters, the first node covering 1 to 2 and the second
// 4 to 5. An edit of the root may not split either of them.
TEST(SyntaxParser, NodeEditsCheckRangesAndPoints) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:(<w> )", u"<w>:(@)"});
    p.SetStrings({u"ab cd"});
    TParsingResults r;
    p.CheckLanguage(r);
    TNoTerminalNode& root = p.Node();
    const std::u16string before = p.Input();
    struct Case {
        std::function<void()> edit;
        const char* message;
    } cases[] = {
        {[&] { root.ChangeSubString(u"x", 0, 1); }, "Character range 0..1 is outside the text 'ab cd\r\n'"},
        {[&] { root.ChangeSubString(u"x", 2, 4); }, "Range 'b c' of 'ab cd\r\n' cuts child node 0 (w)"},
        {[&] { root.InsertSubString(u"x", 9); }, "Insertion point 9 is outside the text 'ab cd\r\n'"},
        {[&] { root.InsertSubString(u"x", 2); }, "Insertion point 2 in 'ab cd\r\n' falls inside child node 0 (w)"},
        {[&] { p.FindNodeByPosition(99); }, "There is no position 99 in the source"},
    };
    for (const auto& c : cases) {
        try {
            c.edit();
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A refused edit has to check before it changes anything, or the text would differ here.
    EXPECT_EQ(p.Input(), before);
    // Characters 1 to 3 are "ab" and the blank, so the first child vanishes whole and the second
    // stays.
    root.ChangeSubString(u"Q", 1, 3);  // whole children may be covered; they go with the text
    EXPECT_EQ(p.Input(), u"Qcd\r\n");
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Node(0).InputToken(), u"cd");
}

TEST(SyntaxParser, TreeViewDump) {
    // Records the calls in order. The number that AddItem returns comes back as the parent of the
    // items below, and -1 stands for no parent. In the expected list only the leaf shows its
    // token.
    struct Sink : ISyntaxTreeSink {
        void BeginUpdate() override { lines.push_back(u"begin"); }
        void EndUpdate() override { lines.push_back(u"end"); }
        void Clear() override { lines.push_back(u"clear"); }
        int AddItem(int AParent, const std::u16string& AText) override {
            lines.push_back(U16(std::to_string(AParent)) + u" " + AText);
            return next++;
        }
        void ExpandAll() override { lines.push_back(u"expand"); }
        std::vector<std::u16string> lines;
        int next = 0;
    } sink;
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:<p> ", u"<p>:<w>", u"<w>:(@)"});
    p.SetStrings({u"ab"});
    TParsingResults r;
    p.CheckLanguage(r);
    p.BuildSyntaxTreeView(sink);
    EXPECT_EQ(sink.lines,
              (std::vector<std::u16string>{u"begin", u"clear", u"-1 s", u"0 p", u"1 w: ab", u"expand", u"end"}));
}

TEST(SyntaxParser, RemarkHandlerIncludesInputs) {
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:a <m> c ", u"<m>:(@)"});
    std::vector<std::u16string> seen;
    std::u16string includedText = u"bx ";  // a node ends where it starts: in the include
    int includes = 0;
    // Start and end are both inclusive and count from 1. In "a {inc} c" they are 3 and 7, which
    // gives substr(2, 5).
    p.OnExtractRemark = [&](TQESyntaxParser& AParser, std::int32_t AStart, std::int32_t AFinal) {
        const std::u16string remark =
            AParser.Input().substr(static_cast<std::size_t>(AStart) - 1, static_cast<std::size_t>(AFinal - AStart) + 1);
        seen.push_back(remark);
        if (remark == u"{inc}")
            AParser.IncludeInput(u"PART");
    };
    p.OnIncludeInput = [&](TQESyntaxParser&, const std::u16string& AName, std::u16string& ABuffer, void*&) {
        EXPECT_EQ(AName, u"PART");
        ABuffer = includedText;
        ++includes;
    };
    p.SetStrings({u"a {inc} c"});
    TParsingResults r;
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"{inc}"}));
    EXPECT_EQ(includes, 1);
    ASSERT_EQ(p.Includes().size(), 1u);
    // The name's node lies in the included text.
    ASSERT_EQ(p.Node().Count(), 1);
    // A node remembers which text it was matched in, and its token is read from there even after
    // the parser has returned to the main input.
    EXPECT_EQ(p.Node().Node(0).Include(), p.Includes()[0].get());
    EXPECT_EQ(p.Node().Node(0).InputToken(), u"bx");
    EXPECT_EQ(p.Input(), u"a {inc} c\r\n");  // the main input is back
    EXPECT_FALSE(p.ProcessingRemarks());

    // Setters meant for the handler refuse outside it.
    EXPECT_THROW(p.IncludeInput(u"x"), Exception);
    EXPECT_THROW(p.SetCurrentInputPos(1), Exception);
    EXPECT_THROW(p.SetContinueOnRemarks(true), Exception);

    // A text that includes itself ends within the parser's bounds.
    includedText = u"{inc}";
    // Every inclusion opens the same remark again, so the effort limit has to end the check. The
    // main input must be back in place even after such an abort.
    p.MaxEffort = 10000;
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srIncorrect);
    EXPECT_FALSE(p.Parsing());
    EXPECT_FALSE(p.ProcessingRemarks());
    EXPECT_EQ(p.Input(), u"a {inc} c\r\n");
}

TEST(SyntaxParser, RemarksInIncludedTextAreMeasuredInThatText) {
    // The included text is longer than the main one: its remark closes past
    // the main text's length.
    TQESyntaxParser p;
    p.SetGrammar({u"<s>:a <m> ", u"<m>:(@)"});
    p.OnExtractRemark = [&](TQESyntaxParser& AParser, std::int32_t AStart, std::int32_t) {
        // The start counts from 1, so used as an index it gives the character after the brace.
        // That is i for the main remark and a for the included one, which keeps the text from
        // including itself again.
        if (AParser.Input()[static_cast<std::size_t>(AStart)] == u'i')
            AParser.IncludeInput(u"long");
    };
    p.OnIncludeInput = [](TQESyntaxParser&, const std::u16string&, std::u16string& ABuffer, void*&) {
        // This remark closes at position 36, while the main text has only 7 characters with its CR
        // LF.
        ABuffer = u"{a remark longer than the main text} bx ";
    };
    p.SetStrings({u"a {i}"});
    TParsingResults r;
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    ASSERT_EQ(p.Node().Count(), 1);
    EXPECT_EQ(p.Node().Node(0).InputToken(), u"bx");

    // A handler that points before the input resumes at its first character.
    p.OnIncludeInput = nullptr;
    p.OnExtractRemark = [](TQESyntaxParser& AParser, std::int32_t, std::int32_t) {
        AParser.SetInput(u"a b");
        // The position is brought up to the first character, so the replaced text is read from its
        // a.
        AParser.SetCurrentInputPos(-7);
    };
    p.SetStrings({u"{x}"});
    p.CheckLanguage(r);
    EXPECT_EQ(r.Result, srCorrect);
    ASSERT_EQ(p.Node().Count(), 1);
    EXPECT_EQ(p.Node().Node(0).InputToken(), u"b");
}
