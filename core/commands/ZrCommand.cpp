/*
 * Holds a command's name, state and texts, and decides whether typed text finds it. Seldom used
 * texts live in a separate block that is allocated when one of them is first set, so a plain
 * command stays small. The typed text is tried on the name first, then on the aliases and their
 * pinyin initials; the fuller of the two searches also reports position, ratio and whether the
 * match is full. Pinyin takes part after PreparePinYin has run on the current aliases. The state
 * setters report through one change callback.
 */
#include "core/commands/ZrCommand.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ZrExceptions.h"
#include "core/pinyin/ZrToolsChinese.h"
#include "platform/text/Text.h"

using platform::text::asciiUpper;

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters (code points) of UTF-8 bytes: the bytes that do not continue one.
std::int32_t charCount(const std::string& s, std::size_t from, std::size_t to) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so a three-byte Chinese character
    // counts as 1.
    std::int32_t n = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}
std::int32_t charCount(const std::string& s) { return charCount(s, 0, s.size()); }

// Length of the first word of the name: up to its first blank, leading blanks
// not counted.
std::int32_t firstWordLength(const std::string& name) {
    // For " AB CD" the word runs from index 1 to 3, giving 2. A name that is empty or all blanks
    // gives 0.
    std::size_t b = name.find_first_not_of(' ');
    if (b == std::string::npos)
        return 0;
    std::size_t e = name.find(' ', b);
    if (e == std::string::npos)
        return charCount(name, b, name.size());
    return charCount(name, b, e);
}

// The cast comes before the division, which would otherwise drop the fraction; a zero length
// answers 0 instead of dividing.
float ratio(std::int32_t typed, std::int32_t of) {
    return of == 0 ? 0.0f : static_cast<float>(typed) / static_cast<float>(of);
}

}  // namespace

// --- TZrParamInfo ----------------------------------------------------------

TZrParamInfo* TZrParamInfo::Clone() const {
    auto* p = new TZrParamInfo;
    p->FParamList = FParamList;
    return p;
}

// Compares the part before the first equals sign, ignoring ASCII case. Blanks are not trimmed, so
// "A =1" has the name "A " and does not match "A".
static bool lineHasName(const std::string& line, const std::string& name) {
    std::size_t eq = line.find('=');
    std::string_view n = eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(0, eq);
    return platform::text::asciiEqualNoCase(n, name);
}

// The first matching line wins. The value is all that follows the first equals sign, so "K=a=b"
// gives "a=b"; a missing name and an empty value both answer an empty string.
std::string TZrParamInfo::GetParam(const std::string& AName) const {
    for (const auto& line : FParamList)
        if (line.find('=') != std::string::npos && lineHasName(line, AName))
            return line.substr(line.find('=') + 1);
    return {};
}

// The new line goes to the end, so replacing a value also changes the order of the list.
void TZrParamInfo::SetParam(const std::string& AName, const std::string& AValue) {
    for (auto it = FParamList.begin(); it != FParamList.end(); ++it) {
        if (it->find('=') != std::string::npos && lineHasName(*it, AName)) {
            FParamList.erase(it);
            // The erase invalidates the iterator, so the loop must not go on.
            break;
        }
    }
    FParamList.push_back(AName + "=" + AValue);
}

// --- TZrCommand -------------------------------------------------------------

TZrCommand::TZrCommand(std::uint32_t ACommandID, const std::string& ACommandName, const std::string& AFunctionID)
    : TZrCommand(ACommandID, ACommandName, AFunctionID, std::string()) {}

// The name is stored in upper case because MatchTexts upper-cases the typed text but not the name.
// The second function id keeps its case. Empty ids are not stored, so they allocate no block.
TZrCommand::TZrCommand(std::uint32_t ACommandId, const std::string& ACommandName, const std::string& AFunctionID,
                       const std::string& AFunctionID2)
    : FCommandID(ACommandId), FCommandName(asciiUpper(ACommandName)) {
    if (!AFunctionID.empty())
        Rare().FFunctionID = asciiUpper(AFunctionID);
    if (!AFunctionID2.empty())
        Rare().FFunctionID2 = AFunctionID2;
}

namespace {

// The getters return references, so the empty answer for a command without the block needs an
// object that outlives the call.
const std::string& noText() {
    static const std::string none;
    return none;
}

const TStringList& noTexts() {
    static const TStringList none;
    return none;
}

}  // namespace

// For writers: creates the block on first use. The getters test FRare themselves, so reading
// allocates nothing.
TZrCommand::TRarelySet& TZrCommand::Rare() {
    if (!FRare)
        FRare = std::make_unique<TRarelySet>();
    return *FRare;
}

const std::string& TZrCommand::Caption() const { return FRare ? FRare->FCaption : noText(); }
const std::string& TZrCommand::FunctionID() const { return FRare ? FRare->FFunctionID : noText(); }
const std::string& TZrCommand::FunctionId2() const { return FRare ? FRare->FFunctionID2 : noText(); }
const TStringList& TZrCommand::CommandAliases() const { return FRare ? FRare->FCommandAliases : noTexts(); }
const TStringList& TZrCommand::CommandAliasesPY() const { return FRare ? FRare->FCommandAliasesPY : noTexts(); }
const std::string& TZrCommand::SourceAddinDescription() const {
    return FRare ? FRare->FSourceAddinDescription : noText();
}

// An empty list is skipped when there is no block, but must be stored when there is one, to clear
// the old aliases. The pinyin list is not updated here; PreparePinYin has to follow.
void TZrCommand::SetCommandAliases(const TStringList& AValue) {
    if (FRare || !AValue.empty())
        Rare().FCommandAliases = AValue;
}

void TZrCommand::SetSourceAddinDescription(const std::string& AValue) {
    if (FRare || !AValue.empty())
        Rare().FSourceAddinDescription = AValue;
}

// There is no default action: a call that reaches this body raises.
void TZrCommand::Execute(TZrParamInfo*) { throw EAbstractError("Abstract Error"); }

void TZrCommand::StateChanged() {
    if (FOnCommandStateChange)
        FOnCommandStateChange(this);
}

// Reports even when the value is unchanged, unlike the three setters below.
void TZrCommand::SetEnabled(bool AValue) {
    FEnabled = AValue;
    StateChanged();
}

void TZrCommand::SetChecked(bool AValue) {
    if (FChecked == AValue)
        return;
    FChecked = AValue;
    StateChanged();
}

void TZrCommand::SetCaption(const std::string& AValue) {
    // Also keeps an empty caption from creating the block on a command that has none.
    if (Caption() == AValue)
        return;
    Rare().FCaption = AValue;
    StateChanged();
}

void TZrCommand::SetVisible(bool AValue) {
    if (FVisible == AValue)
        return;
    FVisible = AValue;
    StateChanged();
}

void TZrCommand::PreparePinYin() {
    if (!FRare || FRare->FCommandAliases.empty())
        return;
    FRare->FCommandAliasesPY = PinYinOf(FRare->FCommandAliases);
}

// Answers one entry for each alias in the same order, because MatchTexts pairs the two lists by
// index.
TStringList TZrCommand::PinYinOf(const TStringList& AAliases) {
    TStringList py;
    py.reserve(AAliases.size());
    for (const auto& alias : AAliases)
        py.push_back(TextToPinYinInitials(alias, true));
    return py;
}

bool TZrCommand::IsMatchOneText(const std::string& AString, const std::string& ASearch, bool IsCaseSensitive,
                                bool IsWholeWords, std::int32_t& MatchPos) {
    // MatchPos counts characters from 1, and 0 means no match. A match after two Chinese
    // characters starts at byte 6 but reports 3.
    MatchPos = 0;
    if (AString.empty() || ASearch.empty())
        return false;
    // The loop tests k + m <= n because n - m is unsigned and would wrap to a huge number when the
    // search text is the longer one.
    const std::size_t n = AString.size();
    const std::size_t m = ASearch.size();
    // A search text begins and ends on a character boundary, so a byte-wise
    // match of UTF-8 is a match of whole characters.
    for (std::size_t k = 0; k + m <= n; ++k) {
        std::size_t j = 0;
        for (; j < m; ++j) {
            char c = ASearch[j];
            char d = AString[k + j];
            // Case is folded just for ASCII letters of the search text; any other byte, including
            // those of Chinese characters, must be equal.
            bool same = (!IsCaseSensitive && isAsciiLetter(c))
                            ? platform::text::asciiUpper(c) == platform::text::asciiUpper(d)
                            : c == d;
            if (!same)
                break;
        }
        if (j < m)
            continue;
        // A word ends at a blank or at either end of the text. A failed test moves on to later
        // places: "AB" in "ABC AB" is refused at byte 0 and accepted at byte 4, position 5.
        if (IsWholeWords) {
            bool startOk = k == 0 || AString[k - 1] == ' ';
            bool endOk = k + m == n || AString[k + m] == ' ';
            if (!startOk || !endOk)
                continue;
        }
        MatchPos = charCount(AString, 0, k) + 1;
        return true;
    }
    return false;
}

// Tells whether two codes agree up to the point. "600000.SH" equals "600000" and also "600000.SZ",
// since the suffixes are not compared, but "600" is refused because the name goes on with a digit.
// The comparison is case-sensitive.
bool TZrCommand::IsCodePartEqual(const std::string& AName, const std::string& ATyped) {
    const std::size_t n = std::min(AName.size(), ATyped.size());
    std::size_t matched = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (AName[i] == '.')
            return matched > 0;
        if (AName[i] != ATyped[i])
            return false;
        ++matched;
    }
    // Covers an empty text on either side.
    if (matched == 0)
        return false;
    // The name ended first: the name "600000" accepts "600000.SH", but not "6000001".
    if (ATyped.size() > n)
        return ATyped[n] == '.';
    // The typed text ended first: the name must go on with a point and at least two more
    // characters.
    if (AName.size() >= n + 3)
        return AName[n] == '.';
    return false;
}

bool TZrCommand::IsMatch(const std::string& ACommandAlias, std::string& Alias) const {
    return MatchTexts(FCommandName, CommandAliases(), CommandAliasesPY(), ACommandAlias, Alias);
}

bool TZrCommand::IsMatch(const std::string& ACommandAlias, std::string& Alias, TZrMatchInfo& MatchInfo) const {
    return MatchTexts(FCommandName, CommandAliases(), CommandAliasesPY(), ACommandAlias, Alias, MatchInfo);
}

// A plain substring test: the name first, then each alias with its initials, and the first hit
// ends the search. AName must already be in upper case. Alias receives the text that was found in
// upper case, or stays empty when nothing matches.
bool TZrCommand::MatchTexts(const std::string& AName, const TStringList& AAliases, const TStringList& AAliasesPY,
                            const std::string& ACommandAlias, std::string& Alias) {
    Alias.clear();
    const std::string t = asciiUpper(ACommandAlias);
    if (t.empty())
        return false;
    if (AName.find(t) != std::string::npos) {
        Alias = AName;
        return true;
    }
    for (std::size_t i = 0; i < AAliases.size(); ++i) {
        std::string a = asciiUpper(AAliases[i]);
        bool hit = a.find(t) != std::string::npos;
        // The pinyin list may be shorter than the aliases, or empty before PreparePinYin; the
        // missing entries are passed over.
        if (!hit && i < AAliasesPY.size())
            hit = asciiUpper(AAliasesPY[i]).find(t) != std::string::npos;
        if (hit) {
            // A hit on the initials also answers the alias itself, not the initials.
            Alias = std::move(a);
            return true;
        }
    }
    return false;
}

bool TZrCommand::MatchTexts(const std::string& AName, const TStringList& AAliases, const TStringList& AAliasesPY,
                            const std::string& ACommandAlias, std::string& Alias, TZrMatchInfo& MatchInfo) {
    Alias.clear();
    MatchInfo = TZrMatchInfo{};
    // Counted in characters, as are the lengths it is compared with below.
    const std::int32_t L = charCount(ACommandAlias);
    std::int32_t pos = 0;
    if (IsMatchOneText(AName, ACommandAlias, false, false, pos)) {
        Alias = AName;
        MatchInfo.IsAlias = false;
        MatchInfo.MatchPos = pos;
        std::int32_t w = firstWordLength(AName);
        MatchInfo.IsFullMatch = IsCodePartEqual(AName, ACommandAlias) || L == w;
        // Measured against the first word: "MA" typed for "MACD" gives 2 / 4 = 0.5. Text typed
        // past the first word can exceed 1: "AB CD" for the name "AB CD" gives 5 / 2. A name of
        // blanks has no first word, so its whole length is used.
        MatchInfo.MatchRatio = ratio(L, w == 0 ? charCount(AName) : w);
        return true;
    }
    bool result = false;
    try {
        for (std::size_t i = 0; i < AAliases.size(); ++i) {
            const std::string& alias = AAliases[i];
            if (IsMatchOneText(alias, ACommandAlias, false, false, pos)) {
                Alias = asciiUpper(alias);
                std::int32_t len = charCount(alias);
                // Positional values: full match, position, ratio, alias flag; their order must
                // follow the fields of TZrMatchInfo.
                MatchInfo = {L == len, pos, ratio(L, len), true};
                return true;
            }
            if (i < AAliasesPY.size() && IsMatchOneText(AAliasesPY[i], ACommandAlias, false, false, pos)) {
                // A hit on the initials is kept but does not end the loop, so a later alias that
                // contains the typed text itself takes precedence. Without one, the last such hit
                // stands.
                result = true;
                Alias = asciiUpper(alias);
                // The length of the initials, not of the alias, since the typed text was matched
                // against them: two letters typed of four initials give 0.5.
                std::int32_t len = charCount(AAliasesPY[i]);
                MatchInfo = {L == len, pos, ratio(L, len), true};
            }
        }
    } catch (const std::exception& e) {
        // The exception goes no further; a hit on initials found before it is still answered.
        core::ZrTrace(std::string("IsMatchOneText Exception:") + e.what());
    }
    return result;
}
