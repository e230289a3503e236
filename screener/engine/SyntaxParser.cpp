/*
 * Compiles grammar rules written as text into element sequences, matches an input against them by
 * recursive descent, and keeps the result as a tree of nodes that can be scanned, displayed or
 * turned back into source. Loading a grammar replaces rule names by indexes; each rule is compiled
 * on first use, and CheckLanguage starts matching at rule 0. Nested matches report through one
 * shared results object, and the caller of each decides whether to take over the new position or
 * drop the nodes that were added. Remarks are stepped over between characters, and a remark
 * handler may switch to an included text, which stacks the current one until the included text
 * runs out. Grammar and input must be set before CheckLanguage, and the tree methods work on what
 * its last run left behind.
 */
#include "screener/engine/SyntaxParser.h"

#include <algorithm>
#include <cwctype>

#include "core/base/ZrTrace.h"
#include "screener/engine/ScriptErrors.h"
#include "screener/engine/Variant.h"

namespace screener::engine {

namespace parser_detail {

enum class Kind : std::uint8_t {
    // Takes any run of characters up to and including the blank, even an empty run, so it cannot
    // fail a sequence.
    Whitespace,
    LitChar,
    LitString,
    RuleRef,
    Optional,
    // One pass is required; further passes are taken as long as they match and consume something.
    Repetition,
    Alternatives,
    Digit,
    Letter,
    StringLit,
    AnyChar,
    CustomSet,
    // Left to the rule's OnAcceptCharacter handler; without one the character is refused.
    HostChar,
    WordEnd,
    // Grammar faults, raised when matching reaches them.
    LiteralNotTerminated,
    SubexprNotTerminated,
    SubexprEmpty,
};

// The default kind is LitChar, so compile only has to fill in ch for an ordinary character.
struct Element {
    Kind kind = Kind::LitChar;
    char16_t ch = 0;             // LitChar
    std::int32_t value = 0;      // RuleRef: rule index; CustomSet: set number
    std::int32_t syntaxPos = 0;  // 1-based start in the syntax it was read from
    std::vector<Sequence> subs;  // LitString, Optional, Repetition: one; Alternatives: each
};

namespace {

// The end (exclusive) of the bracketed element opened at AFrom, counting only
// its own bracket pair outside double quotes; npos when it is not closed.
std::size_t closingBracket(const std::u16string& s, std::size_t AFrom, std::size_t AEnd, char16_t AOpen,
                           char16_t AClose) {
    // Starts at 1 for the bracket at AFrom itself. In "[a[b]c]" opened at 0, the inner pair raises
    // depth to 2 and back, and 6 is returned.
    int depth = 1;
    bool quoted = false;
    for (std::size_t k = AFrom + 1; k < AEnd; ++k) {
        const char16_t c = s[k];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == AOpen)
            ++depth;
        else if (!quoted && c == AClose && --depth == 0)
            return k;
    }
    return std::u16string::npos;
}

// The limit of 9 characters keeps the value within 32 bits. A leading minus is read as a sign, so
// a negative number reaches noTerminals_[...], which raises when matching gets there; text that is
// not a number gives -1 and ends the same way.
std::int32_t ruleIndexOf(std::u16string_view s) {
    if (s.empty() || s.size() > 9)
        return -1;
    std::size_t i = 0;
    const bool negative = s[0] == u'-';
    if (negative)
        ++i;
    if (i == s.size())
        return -1;
    std::int32_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return -1;
        v = v * 10 + (s[i] - u'0');
    }
    return negative ? -v : v;
}

Sequence compile(const std::u16string& s, std::size_t AFrom, std::size_t AEnd, bool ALiteral);

Element fault(Kind AKind, std::size_t AAt) {
    Element e;
    e.kind = AKind;
    e.syntaxPos = static_cast<std::int32_t>(AAt + 1);
    return e;
}

// Compiles the half-open slice AFrom to AEnd of s. Recursive calls pass the same string with
// narrower bounds instead of a copy. A fault element ends the sequence, so whatever precedes it
// can still be matched.
Sequence compile(const std::u16string& s, std::size_t AFrom, std::size_t AEnd, bool ALiteral) {
    Sequence seq;
    std::size_t i = AFrom;
    while (i < AEnd) {
        const char16_t c = s[i];
        Element e;
        e.syntaxPos = static_cast<std::int32_t>(i + 1);
        // Inside quotes every character stands for itself, including blanks and the symbols below:
        // "a #" becomes three LitChar elements.
        if (ALiteral) {
            e.ch = c;
            seq.push_back(std::move(e));
            ++i;
            continue;
        }
        switch (c) {
            case u' ':
                e.kind = Kind::Whitespace;
                break;
            case u'#':
                e.kind = Kind::Digit;
                break;
            case u'@':
                e.kind = Kind::Letter;
                break;
            case u'$':
                e.kind = Kind::StringLit;
                break;
            case u'%':
                e.kind = Kind::AnyChar;
                break;
            case u'~':
                e.kind = Kind::WordEnd;
                break;
            case u'&':
                // "&3" is custom set 3, and the extra step over the digit keeps it from being
                // compiled again as a literal. An "&" without a digit after it asks the host.
                if (i + 1 < AEnd && s[i + 1] >= u'0' && s[i + 1] <= u'9') {
                    e.kind = Kind::CustomSet;
                    e.value = s[i + 1] - u'0';
                    ++i;
                } else {
                    e.kind = Kind::HostChar;
                }
                break;
            case u'"': {
                const std::size_t j = s.find(u'"', i + 1);
                // A quote found at or beyond AEnd lies outside this slice, so it does not close
                // the literal.
                if (j == std::u16string::npos || j >= AEnd) {
                    seq.push_back(fault(Kind::LiteralNotTerminated, i));
                    return seq;
                }
                e.kind = Kind::LitString;
                e.subs.push_back(compile(s, i + 1, j, true));
                seq.push_back(std::move(e));
                i = j + 1;
                continue;
            }
            case u'[':
            case u'(':
            case u'{':
            case u'<': {
                const char16_t close = c == u'[' ? u']' : c == u'(' ? u')' : c == u'{' ? u'}' : u'>';
                const std::size_t j = closingBracket(s, i, AEnd, c, close);
                if (j == std::u16string::npos) {
                    seq.push_back(fault(Kind::SubexprNotTerminated, i));
                    return seq;
                }
                if (j == i + 1) {
                    seq.push_back(fault(Kind::SubexprEmpty, i));
                    return seq;
                }
                if (c == u'<') {
                    e.kind = Kind::RuleRef;
                    e.value = ruleIndexOf(std::u16string_view(s).substr(i + 1, j - i - 1));
                } else if (c == u'{') {
                    e.kind = Kind::Alternatives;
                    // Split at "|" outside quotes at brace depth 0 (other brackets are not counted).
                    int depth = 0;
                    bool quoted = false;
                    std::size_t b = i + 1;
                    // In {a|{b|c}|d} the inner bar is met at depth 1 and left for the recursive
                    // call, so three alternatives result: a, {b|c} and d.
                    for (std::size_t k = i + 1; k < j; ++k) {
                        const char16_t d = s[k];
                        if (d == u'"')
                            quoted = !quoted;
                        else if (!quoted && d == u'{')
                            ++depth;
                        else if (!quoted && d == u'}')
                            --depth;
                        else if (!quoted && depth == 0 && d == u'|') {
                            e.subs.push_back(compile(s, b, k, false));
                            b = k + 1;
                        }
                    }
                    // The last alternative has no bar behind it. In {a|} it is an empty sequence,
                    // which succeeds without consuming a character of its own.
                    e.subs.push_back(compile(s, b, j, false));
                } else {
                    e.kind = c == u'[' ? Kind::Optional : Kind::Repetition;
                    e.subs.push_back(compile(s, i + 1, j, false));
                }
                seq.push_back(std::move(e));
                // The continue is needed because the shared step at the bottom would push e,
                // already moved from, a second time.
                i = j + 1;
                continue;
            }
            default:
                e.ch = c;
                break;
        }
        seq.push_back(std::move(e));
        ++i;
    }
    return seq;
}

}  // namespace
}  // namespace parser_detail

using parser_detail::Element;
using parser_detail::Kind;
using parser_detail::Sequence;

namespace {

// Thrown when a check passes its depth or effort bound.
struct LimitReached {};

// A substring by 1-based index (below 1 taken as 1) and count (<= 0: empty).
std::u16string copyOf(const std::u16string& s, long long AIndex, long long ACount) {
    // Raising a low index does not shorten the count: index -2 with count 3 gives the first three
    // characters. A count past the end is clipped by substr.
    if (AIndex < 1)
        AIndex = 1;
    if (ACount <= 0 || AIndex > static_cast<long long>(s.size()))
        return {};
    return s.substr(static_cast<std::size_t>(AIndex - 1), static_cast<std::size_t>(ACount));
}

// Gives a 1-based position, with 0 for a missing character, so LoadFromStrings can do its
// arithmetic without testing each marker.
long long posOf(const std::u16string& s, char16_t c) {
    const std::size_t p = s.find(c);
    return p == std::u16string::npos ? 0 : static_cast<long long>(p) + 1;
}

}  // namespace

// --- Rules ---------------------------------------------------------------------

TNoTerminal::TNoTerminal(TNoTerminals& AOwner, std::u16string AIdS, std::u16string ASyntax)
    : IdS(std::move(AIdS)), Syntax(ASyntax), SyntaxText(std::move(ASyntax)), owner_(&AOwner) {}

// Defined here because destroying the cached elements_ needs the full definition of Element, which
// this file holds.
TNoTerminal::~TNoTerminal() = default;

void TNoTerminal::AssignNodeScanningEvents(TNodeScanProc AOnBeforeNodeScan, TNodeScanProc AOnAfterNodeScan) {
    OnBeforeNodeScan = std::move(AOnBeforeNodeScan);
    OnAfterNodeScan = std::move(AOnAfterNodeScan);
}

const Sequence& TNoTerminal::Elements() const {
    // Compiles on first use and again whenever Syntax has changed since. Recompiling destroys the
    // old sequence, so Syntax must stay fixed while parseSequence is walking the reference
    // returned here.
    if (!elements_ || elementsOf_ != Syntax) {
        elements_ = std::make_unique<Sequence>(parser_detail::compile(Syntax, 0, Syntax.size(), false));
        elementsOf_ = Syntax;
    }
    return *elements_;
}

// The order of adding decides a rule's index, and the first rule is the one CheckLanguage starts
// from.
TNoTerminal& TNoTerminals::Add(std::u16string AIdS, std::u16string ASyntax) {
    items_.push_back(std::make_unique<TNoTerminal>(*this, std::move(AIdS), std::move(ASyntax)));
    return *items_.back();
}

// Later rules move down by one, while the numbers held in nodes and in the Syntax of other rules
// stay as they are.
void TNoTerminals::Delete(std::int32_t AIndex) {
    if (AIndex >= 0 && AIndex < Count())
        items_.erase(items_.begin() + AIndex);
}

std::int32_t TNoTerminals::IndexOf(std::u16string_view AIdS) const {
    return FirstIndexByName(items_, AIdS, [](const auto& r) -> const std::u16string& { return r->IdS; });
}

TNoTerminal& TNoTerminals::operator[](std::int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        RaiseListIndexError(AIndex);
    return *items_[static_cast<std::size_t>(AIndex)];
}

void TNoTerminals::LoadFromStrings(const std::vector<std::u16string>& AList) {
    // The old rules go together with the handlers attached to them, so handlers must be assigned
    // after the grammar is loaded.
    items_.clear();
    for (const std::u16string& line : AList) {
        // For "<expr>R:<term>" the markers are at a = 1, b = 6 and c = 8. That gives the name
        // "expr", the flags "R" between b and c, and the syntax "<term>" from position 9 on.
        const long long a = posOf(line, u'<'), b = posOf(line, u'>'), c = posOf(line, u':');
        TNoTerminal& rule =
            Add(copyOf(line, a + 1, b - a - 1), copyOf(line, c + 1, static_cast<long long>(line.size())));
        if (copyOf(line, b + 1, c - b - 1).find(u'R') != std::u16string::npos)
            rule.ReverseScanning = true;
    }
    // Rule names become indexes once every rule exists, so a rule may name
    // rules further down. One quote flag serves the whole grammar.
    bool quoted = false;
    for (auto& rule : items_) {
        std::u16string out, name;
        bool naming = false;
        // Reads SyntaxText, which keeps the names, and writes the numbered form to Syntax: if term
        // is rule 2, "<term>" becomes "<2>". Angle brackets inside quotes are copied unchanged.
        for (const char16_t ch : rule->SyntaxText) {
            if (ch == u'"') {
                out.push_back(ch);
                quoted = !quoted;
            } else if (quoted) {
                out.push_back(ch);
            } else if (ch == u'<') {
                naming = true;
                name.clear();
            } else if (ch == u'>') {
                naming = false;
                out += u"<" + U16(std::to_string(IndexOf(name))) + u">";
                name.clear();
            } else if (naming) {
                name.push_back(ch);
            } else {
                out.push_back(ch);
            }
        }
        rule->Syntax = std::move(out);
    }
}

// --- The parser --------------------------------------------------------------------

TQESyntaxParser::TQESyntaxParser() : root_(std::make_unique<TNoTerminalNode>(*this, nullptr, 0)) {
    // Braces are the one remark pair set up here; skipRemarks and stripRemark both go through this
    // list in order.
    Comments.push_back({u"{", u"}"});
}

// The tree goes first, while the parser and the includes that its nodes point to still exist.
TQESyntaxParser::~TQESyntaxParser() { root_.reset(); }

void TQESyntaxParser::SetGrammar(const std::vector<std::u16string>& ALines) {
    grammar_ = ALines;
    noTerminals_.LoadFromStrings(grammar_);
}

void TQESyntaxParser::SetStrings(const std::vector<std::u16string>& ALines) {
    strings_ = ALines;
    input_.clear();
    for (const auto& line : strings_) {
        input_ += line;
        // Each line gets a two-character break, the last one too: "ab" and "c" give 7 characters.
        // StringsPosToRowCol counts the same two, so the two must change together.
        input_ += u"\r\n";
    }
}

void TQESyntaxParser::SetInput(std::u16string AInput) {
    // processingRemarks_ is set only while OnExtractRemark runs. At that point skipRemarks is
    // prepared to find another buffer and another position when the handler returns.
    if (!processingRemarks_)
        throw Exception("SetInput should only be called when processing input remarks");
    input_ = std::move(AInput);
}

void TQESyntaxParser::SetCurrentInputPos(std::int32_t APos) {
    if (!processingRemarks_)
        throw Exception("SetCurrentInputPos should only be called when processing input remarks");
    currentInputPos_ = APos;
}

void TQESyntaxParser::SetCurrentMaxInputPos(std::int32_t APos) {
    if (!processingRemarks_)
        throw Exception("SetCurrentMaxInputPos should only be called when processing input remarks");
    currentMaxInputPos_ = APos;
}

void TQESyntaxParser::SetContinueOnRemarks(bool AValue) {
    if (!processingRemarks_)
        throw Exception("SetContinueOnRemarks should only be called when processing input remarks");
    // While set, skipRemarks passes over ordinary text as well and stops only for remarks, so a
    // handler can leave out a stretch of input until a later remark clears the flag.
    continueOnRemarks_ = AValue;
}

void TQESyntaxParser::Clear() {
    if (parsing_)
        throw Exception("Cannot clear parser when parsing");
    // The old nodes may point to entries of includes_, so the tree is replaced before those are
    // released. Grammar and input are kept.
    root_ = std::make_unique<TNoTerminalNode>(*this, nullptr, 0);
    scanningInputPos_ = 0;
    savedInputs_.clear();
    currentInclude_ = nullptr;
    includes_.clear();
    continueOnRemarks_ = false;
}

void TQESyntaxParser::CheckLanguage(TParsingResults& AResults) {
    effort_ = 0;
    AResults.MaxInputPos = 0;
    // Clear refuses to run during a parse, so it must come before parsing_ is set.
    Clear();
    root_->SetInputInitialPos(1);
    parsing_ = true;
    lastRemarkFound_ = 0;
    // Runs on every way out. If parsing_ stayed set after an exception, Clear, and with it the
    // next check, would throw.
    auto finish = [&] {
        parsing_ = false;
        if (!savedInputs_.empty()) {
            // Stopped inside an included input: the main input comes back.
            currentInclude_ = savedInputs_.front().Include;
            // front() is the first input that was interrupted, so inputs nested deeper are dropped
            // along with the included one.
            input_ = std::move(savedInputs_.front().InputBuffer);
            savedInputs_.clear();
        }
        // InputPos is the next unread position, hence the minus one. The field is written
        // directly, without the include check that SetInputFinalPos makes.
        root_->finalPos_ = AResults.InputPos - 1;
    };
    try {
        parseSequence(root_->Nodes(), noTerminals_[0].Elements(), 1, 0, AResults, 0);
    } catch (const LimitReached&) {
        // Passing a bound is reported as an ordinary mismatch; other exceptions travel on to the
        // caller.
        AResults.Result = srIncorrect;
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Compares without regard to ASCII case and refuses a string that would run past the end of the
// input.
bool TQESyntaxParser::matchesAt(std::int32_t APos, std::u16string_view s) const {
    if (APos < 1 || static_cast<std::size_t>(APos) - 1 + s.size() > input_.size())
        return false;
    for (std::size_t k = 0; k < s.size(); ++k)
        if (UpperAscii(input_[static_cast<std::size_t>(APos) - 1 + k]) != UpperAscii(s[k]))
            return false;
    return true;
}

void TQESyntaxParser::skipRemarks(std::int32_t& APos, TParsingResults& AResults) {
    while (true) {
        // A handler may have included or replaced the input: measure it anew.
        const auto len = static_cast<std::int32_t>(input_.size());
        bool found = false;
        bool handled = false;
        for (const TSyntaxComment& c : Comments) {
            if (c.OpenString.empty() || !matchesAt(APos, c.OpenString))
                continue;
            found = true;
            const std::int32_t start = APos;
            APos += static_cast<std::int32_t>(c.OpenString.size());
            // A remark that is never closed runs to the end of the input and leaves APos one past
            // it.
            while (APos <= len && !matchesAt(APos, c.CloseString))
                ++APos;
            if (APos <= len)
                APos += static_cast<std::int32_t>(c.CloseString.size());
            if (OnExtractRemark) {
                // A handler that keeps finding remarks (a text that includes
                // itself) counts against the effort bound like any match.
                if (++effort_ > MaxEffort)
                    throw LimitReached{};
                processingRemarks_ = true;
                // The handler works on these copies of the position and the farthest mark.
                // IncludeInput and the setters change them, and they are read back after the call.
                currentInputPos_ = APos;
                currentMaxInputPos_ = AResults.MaxInputPos;
                lastRemarkFound_ = APos - 1;
                core::ZrTrace("ini=" + std::to_string(start) + " end=" + std::to_string(APos - 1));
                try {
                    OnExtractRemark(*this, start, APos - 1);
                } catch (...) {
                    // Left set, the flag would let the guarded setters through outside a remark.
                    processingRemarks_ = false;
                    throw;
                }
                processingRemarks_ = false;
                // Wherever the handler points, matching stays inside the input.
                APos = std::clamp(currentInputPos_, 1, static_cast<std::int32_t>(input_.size()) + 1);
                AResults.MaxInputPos = currentMaxInputPos_;
                handled = true;
            }
            // The first pair in Comments whose opening matches is used, so an opening that is a
            // prefix of another must come after it.
            break;
        }
        if (handled)
            continue;  // the handler may have moved on: skip remarks from there
        if (!found && continueOnRemarks_)
            ++APos;
        if (continueOnRemarks_ && APos <= static_cast<std::int32_t>(input_.size()))
            continue;
        return;
    }
}

bool TQESyntaxParser::atInputEnd(std::int32_t& APos, TSyntaxResult ACurrent, TParsingResults& AResults) {
    // Popping one included text may land at the end of the text that included it, so this loops
    // until a character is available or nothing is left to resume. A match that has already failed
    // resumes nothing.
    while (APos > static_cast<std::int32_t>(input_.size())) {
        if (savedInputs_.empty() || (ACurrent != srNotDefined && ACurrent != srCorrect))
            return true;
        SavedInput s = std::move(savedInputs_.back());
        savedInputs_.pop_back();
        currentInclude_ = s.Include;
        APos = s.InputPosition;
        AResults.MaxInputPos = s.MaxInputPosition;
        input_ = std::move(s.InputBuffer);
        // The resumed position lies just behind the remark that caused the include, where another
        // remark may follow.
        skipRemarks(APos, AResults);
    }
    return false;
}

void TQESyntaxParser::IncludeInput(const std::u16string& AName) {
    if (!processingRemarks_)
        throw Exception("IncludeInput should only be called when processing input remarks");
    // Bounds the nesting of texts that include each other; CheckLanguage turns the exception into
    // srIncorrect.
    if (static_cast<std::int32_t>(savedInputs_.size()) >= MaxDepth)
        throw LimitReached{};
    // Saves the position behind the remark together with a copy of the whole text, which
    // atInputEnd puts back later.
    savedInputs_.push_back({currentInclude_, currentInputPos_, currentMaxInputPos_, input_});
    currentInputPos_ = 1;
    currentMaxInputPos_ = 0;
    // A name is fetched once and reused until Clear, so nodes from repeated includes point to the
    // same buffer.
    for (const auto& inc : includes_) {
        if (SameName(inc->Name, AName)) {
            currentInclude_ = inc.get();
            input_ = inc->InputBuffer;
            return;
        }
    }
    std::u16string buffer;
    void* info = nullptr;
    // Without a handler the buffer stays empty, and the include counts as an empty text.
    if (OnIncludeInput)
        OnIncludeInput(*this, AName, buffer, info);
    // Must come before the next line, which moves buffer away.
    input_ = buffer;
    includes_.push_back(std::make_unique<TInclude>(TInclude{AName, info, std::move(buffer)}));
    currentInclude_ = includes_.back().get();
}

// Trims the list back to a count noted before an attempt. The handler sees each node, newest
// first, while it is still in the list; it is not called for that node's descendants.
void TQESyntaxParser::dropNodes(TNoTerminalNodes& ANodes, std::int32_t ACount) {
    while (ANodes.Count() > ACount) {
        if (OnRefuseNode)
            OnRefuseNode(*ANodes.items_.back());
        ANodes.items_.pop_back();
    }
}

void TQESyntaxParser::refuseRemarks(std::int32_t AElementStart, bool ADebugLine) {
    // Only a remark that ends after the element's start belongs to the attempt being given up:
    // with a start of 20, a remark ending at 27 is reported and one ending at 15 is not. Resetting
    // to 0 prevents a second report.
    if (lastRemarkFound_ <= AElementStart)
        return;
    if (ADebugLine)
        core::ZrTrace("Recusado " + std::to_string(lastRemarkFound_));
    if (OnRefuseRemarks)
        OnRefuseRemarks(currentInclude_, lastRemarkFound_);
    lastRemarkFound_ = 0;
}

// Matches the elements of ASeq in order from APos, appends nodes to ANodes and reports through R,
// which each nested call overwrites. Callers must therefore read R before matching anything else.
// Nodes added by a failed attempt are removed by the caller, not here.
bool TQESyntaxParser::parseSequence(TNoTerminalNodes& ANodes, const Sequence& ASeq, std::int32_t APos,
                                    std::int32_t ARule, TParsingResults& R, std::int32_t ADepth) {
    // The effort bound limits the total number of calls and the depth bound their nesting. A rule
    // that begins with itself recurses without consuming input, and only the depth bound ends it.
    if (++effort_ > MaxEffort || ADepth > MaxDepth)
        throw LimitReached{};
    TNoTerminal& rule = noTerminals_[ARule];
    std::int32_t pos = APos;
    std::int32_t syntaxPos = 1;
    TSyntaxResult result = srNotDefined;
    char16_t suggestion = 0;
    bool suggest = true;
    std::int32_t reportedRule = ARule;
    skipRemarks(pos, R);
    std::size_t next = 0;
    // A nested sequence normally stops with text left over, which is srOverFlow, so that counts as
    // success here. The return value of parseSequence is true for srCorrect alone.
    auto succeeded = [&] { return R.Result == srCorrect || R.Result == srOverFlow; };
    // The sequence fails with a sub-match's outcome.
    auto failWith = [&](std::int32_t ASyntaxPos) {
        result = R.Result;
        if (suggest)
            suggestion = R.Suggestion;
        pos = R.InputPos;
        syntaxPos = ASyntaxPos;
    };
    while (result == srNotDefined) {
        if (next == ASeq.size()) {
            // All elements have matched; what remains is whether input is left. atInputEnd may
            // first return to an including text, so pos can change here.
            result = atInputEnd(pos, result, R) ? srCorrect : srOverFlow;
            syntaxPos = ASeq.empty() ? 1 : ASeq.back().syntaxPos + 1;
            break;
        }
        const Element& el = ASeq[next++];
        // Kept because pos moves during the match. Alternatives restart from here, and
        // refuseRemarks compares against it.
        const std::int32_t start = pos;
        switch (el.kind) {
            case Kind::LiteralNotTerminated:
                throw EParserError("Incorrect grammar. Literal string not terminated on '" + U8(rule.IdS) + "'");
            case Kind::SubexprNotTerminated:
                throw EParserError("Incorrect grammar. Subexpression not terminated on '" + U8(rule.IdS) + "'");
            case Kind::SubexprEmpty:
                throw EParserError("Incorrect grammar. Subexpression is empty on '" + U8(rule.IdS) + "'");
            case Kind::Whitespace:
                suggest = false;
                while (!atInputEnd(pos, result, R) && input_[static_cast<std::size_t>(pos) - 1] <= u' ') {
                    ++pos;
                    skipRemarks(pos, R);
                }
                break;
            case Kind::RuleRef: {
                const std::int32_t count = ANodes.Count();
                TNoTerminal& sub = noTerminals_[el.value];
                // The node is added before its rule is matched, since its children go into its own
                // list. On failure dropNodes removes it again.
                TNoTerminalNode& node = ANodes.Add(el.value);
                node.SetInputInitialPos(pos);
                parseSequence(node.Nodes(), sub.Elements(), pos, el.value, R, ADepth + 1);
                bool ok = succeeded();
                node.SetInputFinalPos(R.InputPos - 1);
                // The handler can veto a node that matched. It runs after the final position is
                // set, so it can read the node's text.
                if (ok && sub.OnAcceptNode && !sub.OnAcceptNode(node)) {
                    R.Result = srIncorrect;
                    ok = false;
                }
                if (ok) {
                    pos = R.InputPos;
                    suggest = true;
                    // Remarks passed within an accepted part are settled, and a later failure must
                    // not report them as refused.
                    lastRemarkFound_ = 0;
                } else {
                    dropNodes(ANodes, count);
                    refuseRemarks(start, true);
                    failWith(el.syntaxPos);
                    // The farthest failure is credited to the rule that was tried, not to the one
                    // that refers to it.
                    reportedRule = el.value;
                }
                break;
            }
            case Kind::LitString:
                parseSequence(ANodes, el.subs[0], pos, ARule, R, ADepth + 1);
                if (succeeded()) {
                    pos = R.InputPos;
                    refuseRemarks(start, true);
                } else {
                    lastRemarkFound_ = 0;
                    failWith(el.syntaxPos + R.SyntaxPos);
                }
                break;
            case Kind::Optional: {
                const std::int32_t count = ANodes.Count();
                parseSequence(ANodes, el.subs[0], pos, ARule, R, ADepth + 1);
                if (succeeded()) {
                    pos = R.InputPos;
                    suggest = true;
                    lastRemarkFound_ = 0;
                } else {
                    // A failed optional part leaves pos as it was, so the next element is matched
                    // from the same place.
                    dropNodes(ANodes, count);
                    suggest = false;
                    refuseRemarks(start, false);
                }
                break;
            }
            case Kind::Repetition: {
                parseSequence(ANodes, el.subs[0], pos, ARule, R, ADepth + 1);
                if (!succeeded()) {
                    refuseRemarks(start, true);
                    failWith(el.syntaxPos + R.SyntaxPos);
                    break;
                }
                pos = R.InputPos;
                suggest = false;
                lastRemarkFound_ = 0;
                while (true) {
                    const std::int32_t count = ANodes.Count();
                    parseSequence(ANodes, el.subs[0], pos, ARule, R, ADepth + 1);
                    // A pass that consumes nothing would repeat for ever: it ends the repetition.
                    if (!succeeded() || R.InputPos == pos) {
                        // Removes what the failed or empty pass added; nodes from earlier passes
                        // stay. The repetition as a whole has succeeded by now.
                        dropNodes(ANodes, count);
                        if (!succeeded())
                            refuseRemarks(start, true);
                        break;
                    }
                    pos = R.InputPos;
                    lastRemarkFound_ = 0;
                }
                break;
            }
            case Kind::Alternatives: {
                const std::int32_t count = ANodes.Count();
                bool matched = false, first = true;
                TSyntaxResult failResult = srNotDefined;
                char16_t failSuggestion = 0;
                std::int32_t failPos = 0, failSyntax = 0;
                // The first alternative that matches is final: a later element that fails does not
                // bring the others back. Order in the grammar therefore matters, and a longer form
                // must precede its own prefix.
                for (const Sequence& alternative : el.subs) {
                    parseSequence(ANodes, alternative, start, ARule, R, ADepth + 1);
                    if (succeeded()) {
                        pos = R.InputPos;
                        suggest = true;
                        lastRemarkFound_ = 0;
                        matched = true;
                        break;
                    }
                    dropNodes(ANodes, count);
                    refuseRemarks(start, true);
                    // The failures are merged into one. If two alternatives run out of input
                    // wanting "a" and "b", the result stays srIncomplete but the suggestion is
                    // cleared.
                    if (first) {
                        failResult = R.Result, failSuggestion = R.Suggestion;
                        failPos = R.InputPos, failSyntax = R.SyntaxPos;
                        first = false;
                    } else if (R.Result != failResult || R.Result == srIncorrect) {
                        // Mixed or incorrect outcomes give srIncorrect. The position survives only
                        // if the alternatives agree: failures at 12 and 15 from a start at 10
                        // report 10.
                        failResult = srIncorrect, failSuggestion = 0, failSyntax = 0;
                        if (R.InputPos != failPos)
                            failPos = start;
                    } else if (R.Suggestion != failSuggestion) {
                        failSuggestion = 0;
                    }
                }
                if (!matched) {
                    result = failResult;
                    if (suggest)
                        suggestion = failSuggestion;
                    pos = failPos;
                    syntaxPos = el.syntaxPos + failSyntax;
                }
                break;
            }
            default: {
                // Elements of one character.
                const bool end = atInputEnd(pos, result, R);
                char16_t c = 0;
                if (!end) {
                    c = input_[static_cast<std::size_t>(pos) - 1];
                    ++pos;
                    // Remarks behind the character are skipped at once, except for three kinds.
                    // Within a string literal an opening brace is plain text, and
                    // OnAcceptCharacter is handed pos - 1, which must still be the character just
                    // read.
                    if (el.kind != Kind::StringLit && el.kind != Kind::CustomSet && el.kind != Kind::HostChar)
                        skipRemarks(pos, R);
                }
                if (end) {
                    // Running out of input is not a mismatch: "ab" against the syntax abc gives
                    // srIncomplete with "c" as the suggestion.
                    result = srIncomplete;
                    if (el.kind == Kind::LitChar && suggest)
                        suggestion = el.ch;
                    else if (el.kind == Kind::StringLit)
                        suggestion = 0;
                    syntaxPos = el.syntaxPos;
                    break;
                }
                bool ok = false;
                switch (el.kind) {
                    case Kind::LitChar:
                        ok = UpperAscii(c) == UpperAscii(el.ch);
                        break;
                    case Kind::Digit:
                        ok = c >= u'0' && c <= u'9';
                        break;
                    case Kind::Letter: {
                        const char16_t u = UpperAscii(c);
                        ok = u == u'_' || (u >= u'A' && u <= u'Z');
                        break;
                    }
                    case Kind::AnyChar:
                        ok = true;
                        suggest = false;
                        break;
                    case Kind::CustomSet:
                        ok = CustomLexemes[el.value].find(c) != std::u16string::npos;
                        break;
                    case Kind::HostChar:
                        ok = rule.OnAcceptCharacter && rule.OnAcceptCharacter(ANodes.Node(), pos - 1);
                        break;
                    case Kind::WordEnd:
                        if (c <= u' ') {
                            ok = true;
                            suggest = true;
                        } else if (c == u'(') {
                            // The parenthesis ends the word but is handed back, so that the next
                            // element can match it.
                            --pos;
                            ok = true;
                        }
                        break;
                    case Kind::StringLit:
                        if (c != StringDelimitter)
                            break;
                        while (true) {
                            if (atInputEnd(pos, result, R)) {
                                result = srIncomplete;
                                suggestion = 0;
                                syntaxPos = el.syntaxPos;
                                break;
                            }
                            const char16_t d = input_[static_cast<std::size_t>(pos) - 1];
                            ++pos;
                            if (d != StringDelimitter)
                                continue;
                            // A doubled delimiter stands for one inside the string, so the
                            // character after it decides. With an apostrophe as delimiter, 'it''s'
                            // is read to its last mark as a single literal.
                            if (pos <= static_cast<std::int32_t>(input_.size()) &&
                                input_[static_cast<std::size_t>(pos) - 1] == StringDelimitter) {
                                ++pos;
                                continue;
                            }
                            ok = true;
                            break;
                        }
                        break;
                    default:
                        break;
                }
                // An unterminated string is already marked incomplete and must not be turned into
                // srIncorrect below.
                if (result == srIncomplete)
                    break;
                if (!ok) {
                    result = srIncorrect;
                    --pos;
                    syntaxPos = el.syntaxPos;
                } else if (el.kind == Kind::LitChar || el.kind == Kind::Digit || el.kind == Kind::Letter ||
                           el.kind == Kind::CustomSet) {
                    suggest = true;
                }
                break;
            }
        }
    }
    R.Result = result;
    R.InputPos = pos;
    R.SyntaxPos = syntaxPos;
    R.Suggestion = suggestion;
    // Keeps the failure that got farthest, even when an enclosing choice or option then succeeds
    // elsewhere. The comparison is strict, so the first to reach a position holds it; a sequence
    // that ended with input left over is recorded as well.
    if (result != srCorrect && pos > R.MaxInputPos) {
        R.NoTerminalIndex = reportedRule;
        R.MaxInputPos = pos;
        R.LastResult = result;
    }
    return result == srCorrect;
}

bool TQESyntaxParser::ScanSyntaxTree() {
    ScanNode(*root_);
    return true;
}

void TQESyntaxParser::ScanNode(TNoTerminalNode& ANode) {
    // Cleared for each node, so a handler that sets it in OnBeforeNodeScan cuts off the children
    // of that node alone.
    DisableBranching = false;
    TNoTerminal& rule = noTerminals_[ANode.NoTerminalIndex()];
    if (rule.OnBeforeNodeScan) {
        scanningInputPos_ = ANode.InputInitialPos();
        rule.OnBeforeNodeScan(ANode);
    }
    if (!DisableBranching) {
        // Read after the first handler, so children it added or removed are taken into account.
        // The count is not read again while the children are scanned.
        const std::int32_t n = ANode.Count();
        if (rule.ReverseScanning) {
            for (std::int32_t i = n - 1; i >= 0; --i)
                ScanNode(ANode.Node(i));
        } else {
            for (std::int32_t i = 0; i < n; ++i)
                ScanNode(ANode.Node(i));
        }
    }
    // Runs even if the children were skipped.
    if (rule.OnAfterNodeScan) {
        scanningInputPos_ = ANode.InputFinalPos();
        rule.OnAfterNodeScan(ANode);
    }
}

void TQESyntaxParser::BuildSyntaxTreeView(ISyntaxTreeSink& ATreeView) {
    ATreeView.BeginUpdate();
    try {
        ATreeView.Clear();
        if (root_->Count() > 0) {
            const int top = ATreeView.AddItem(-1, noTerminals_[0].IdS);
            // The item returned for a node becomes the parent of its children's items. Only leaves
            // show their text, as the text of an inner node would repeat that of its children.
            auto add = [&](auto& self, const TNoTerminalNode& AParent, int AItem) -> void {
                for (std::int32_t i = 0; i < AParent.Count(); ++i) {
                    const TNoTerminalNode& n = AParent.Node(i);
                    std::u16string text = n.NoTerminal().IdS;
                    if (n.Count() == 0)
                        text += u": " + n.InputToken();
                    self(self, n, ATreeView.AddItem(AItem, text));
                }
            };
            add(add, *root_, top);
            ATreeView.ExpandAll();
        }
    } catch (...) {
        // EndUpdate must match BeginUpdate even if the sink throws.
        ATreeView.EndUpdate();
        throw;
    }
    ATreeView.EndUpdate();
}

std::u16string TQESyntaxParser::RebuildFromNodes() {
    auto visit = [&](auto& self, TNoTerminalNode& n) -> void {
        // Children go first, because ChangeNodeString on this node discards them and the handler
        // should see the text they have produced.
        for (std::int32_t i = 0; i < n.Count(); ++i)
            self(self, n.Node(i));
        TNoTerminal& rule = n.NoTerminal();
        if (rule.OnNodeStringChange)
            n.ChangeNodeString(rule.OnNodeStringChange(n));
    };
    visit(visit, *root_);
    return input_;
}

TNoTerminalNode& TQESyntaxParser::FindNodeByPosition(std::int32_t p) {
    // p is absolute and both ends are inclusive, so an empty tree contains no position at all.
    if (p < root_->InputInitialPos() || p > root_->InputFinalPos())
        throw Exception("There is no position " + std::to_string(p) + " in the source");
    TNoTerminalNode* n = root_.get();
    // Goes down one level per round into the first child that contains p and stops at the deepest
    // such node. Empty nodes are never chosen, because their end lies before their start.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (std::int32_t i = 0; i < n->Count(); ++i) {
            TNoTerminalNode& c = n->Node(i);
            if (p >= c.InputInitialPos() && p <= c.InputFinalPos()) {
                n = &c;
                deeper = true;
                break;
            }
        }
    }
    return *n;
}

bool TQESyntaxParser::TestInputString(std::int32_t APos, std::u16string_view s, bool ACaseSensitive) const {
    // An empty string matches at any position, even one outside the input, because this test
    // precedes the range check.
    if (s.empty())
        return true;
    if (APos < 1 || static_cast<std::size_t>(APos) - 1 + s.size() > input_.size())
        return false;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char16_t a = input_[static_cast<std::size_t>(APos) - 1 + k], b = s[k];
        if (a == b)
            continue;
        // Folds case with towupper, which depends on the locale, whereas matchesAt folds ASCII
        // only.
        if (ACaseSensitive || std::towupper(static_cast<wint_t>(a)) != std::towupper(static_cast<wint_t>(b)))
            return false;
    }
    return true;
}

std::u16string TQESyntaxParser::stripRemark(std::u16string_view AToken) const {
    std::size_t cut = AToken.size();
    for (const TSyntaxComment& c : Comments) {
        if (c.OpenString.empty())
            continue;
        // The bound k < cut lets a later pair only shorten the result, so the earliest opening
        // wins. Everything from there on is dropped, text behind the remark included: "ab{c}d"
        // gives "ab".
        for (std::size_t k = 0; k + c.OpenString.size() <= AToken.size() && k < cut; ++k) {
            if (SameName(AToken.substr(k, c.OpenString.size()), c.OpenString)) {
                cut = k;
                break;
            }
        }
    }
    return std::u16string(AToken.substr(0, cut));
}

void StringsPosToRowCol(const std::vector<std::u16string>& AStrings, std::int32_t APos, std::int32_t& ARow,
                        std::int32_t& ACol) {
    long long total = 0;
    for (const auto& line : AStrings)
        total += static_cast<long long>(line.size()) + 2;
    // APos counts from 0 here. A position outside the text is given as column 1 of the row after
    // the last.
    if (APos >= total || APos < 0) {
        ARow = static_cast<std::int32_t>(AStrings.size()) + 1;
        ACol = 1;
        return;
    }
    long long b = 1;
    for (std::size_t i = 0; i < AStrings.size(); ++i) {
        const auto len = static_cast<long long>(AStrings[i].size());
        // b is the 1-based start of the line. For "ab" and "c", position 5 passes the first line,
        // b becomes 5, and the result is row 2, column 2.
        if (APos >= b - 1 && APos <= b + len) {
            ARow = static_cast<std::int32_t>(i) + 1;
            // Positions on the line break are held at the column just behind the last character.
            ACol = static_cast<std::int32_t>(std::min(APos - b + 2, len + 1));
            return;
        }
        b += len + 2;
    }
    ARow = static_cast<std::int32_t>(AStrings.size()) + 1;
    ACol = 1;
}

}  // namespace screener::engine
