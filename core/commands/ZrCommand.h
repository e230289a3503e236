#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"
#include "core/contracts/ZrWeakHandle.h"

// The parameters of one command execution: lines "name=value", names compared
// ignoring case.
class TZrParamInfo {
public:
    TStringList FParamList;

    TZrParamInfo* Clone() const;
    std::string GetParam(const std::string& AName) const;
    // Removes the first line of that name and appends "AName=AValue".
    void SetParam(const std::string& AName, const std::string& AValue);
};

enum TZrCommandCatalog : std::uint8_t {
    wccFunction,
    wccAStock,
    wccBStock,
    wccFund,
    wccBond,
    wccFuture,
    wccFx,
    wccHKStock,
    wccTWStock,
    wccOverSeaStock,
    wccIndex,
    wccOverSeaIndex,
    wccSector,
    wccRest,
};

class TZrCommand;
using TZrOnCommandStateChangeEvent = std::function<void(TZrCommand* Sender)>;

// The outcome of matching typed text against a command.
struct TZrMatchInfo {
    bool IsFullMatch = false;
    std::int32_t MatchPos = 0;  // 1-based, in characters, in the text that matched
    float MatchRatio = 0;       // typed length / length of what it was measured against
    bool IsAlias = false;       // matched an alias or its pinyin, not the name
};

// Everything a user can start. Not reference counted: its creator (as a rule
// the add-in) owns it; the command manager only indexes it, by weak handle,
// so a command freed without being removed is no longer found.
class TZrCommand : public virtual core::WeakTarget {
public:
    TZrCommand(std::uint32_t ACommandID, const std::string& ACommandName, const std::string& AFunctionID);
    TZrCommand(std::uint32_t ACommandId, const std::string& ACommandName, const std::string& AFunctionID,
               const std::string& AFunctionID2);
    virtual ~TZrCommand() = default;
    TZrCommand(const TZrCommand&) = delete;
    TZrCommand& operator=(const TZrCommand&) = delete;

    // Runs the command; AParamInfo may be null. The base raises EAbstractError.
    virtual void Execute(TZrParamInfo* AParamInfo);

    // Simple matching: the typed text (upper-cased) within the name, else
    // within an alias or its pinyin initials (first alias wins).
    bool IsMatch(const std::string& ACommandAlias, std::string& Alias) const;
    // Matching with its outcome, as the smart-input indexes use it.
    bool IsMatch(const std::string& ACommandAlias, std::string& Alias, TZrMatchInfo& MatchInfo) const;
    // Left-to-right search of ASearch in AString; MatchPos is 1-based, in
    // characters; ASCII letters match either case unless IsCaseSensitive;
    // IsWholeWords wants blanks (or the ends) on both sides of the match.
    static bool IsMatchOneText(const std::string& AString, const std::string& ASearch, bool IsCaseSensitive,
                               bool IsWholeWords, std::int32_t& MatchPos);
    // Whether the typed text equals the security-code part of the name
    // ("600000" and "600000.SH" both equal that of "600000.SH").
    static bool IsCodePartEqual(const std::string& AName, const std::string& ATyped);

    // The two matchings over a name, its aliases and their pinyin initials,
    // for copies of a command's texts (the smart input's indexes).
    static bool MatchTexts(const std::string& AName, const TStringList& AAliases, const TStringList& AAliasesPY,
                           const std::string& ACommandAlias, std::string& Alias);
    static bool MatchTexts(const std::string& AName, const TStringList& AAliases, const TStringList& AAliasesPY,
                           const std::string& ACommandAlias, std::string& Alias, TZrMatchInfo& MatchInfo);

    // Computes the pinyin initials of every alias through the pinyin cache.
    void PreparePinYin();
    // The pinyin initials of each alias, as PreparePinYin computes them.
    static TStringList PinYinOf(const TStringList& AAliases);

    std::uint32_t CommandID() const { return FCommandID; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    const std::string& Caption() const;
    void SetCaption(const std::string& AValue);
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    bool IsShowInSmartInput() const { return FIsShowInSmartInput; }
    void SetIsShowInSmartInput(bool AValue) { FIsShowInSmartInput = AValue; }
    const std::string& FunctionID() const;
    const std::string& FunctionId2() const;
    const std::string& CommandName() const { return FCommandName; }
    void SetCommandName(const std::string& AValue) { FCommandName = AValue; }
    bool IsCanPlayback() const { return FIsCanPlayback; }
    void SetIsCanPlayback(bool AValue) { FIsCanPlayback = AValue; }
    const std::string& CommandDesc() const { return FCommandDesc; }
    void SetCommandDesc(const std::string& AValue) { FCommandDesc = AValue; }
    const TStringList& CommandAliases() const;
    void SetCommandAliases(const TStringList& AValue);
    const TStringList& CommandAliasesPY() const;
    const TZrOnCommandStateChangeEvent& OnCommandStateChange() const { return FOnCommandStateChange; }
    void SetOnCommandStateChange(TZrOnCommandStateChangeEvent AValue) { FOnCommandStateChange = std::move(AValue); }
    TZrCommandCatalog CommandCatalog() const { return FCommandCatalog; }
    void SetCommandCatalog(TZrCommandCatalog AValue) { FCommandCatalog = AValue; }
    const std::string& SourceAddinDescription() const;
    void SetSourceAddinDescription(const std::string& AValue);
    bool IsProhibit() const { return FIsProhibit; }
    void SetIsProhibit(bool AValue) { FIsProhibit = AValue; }

private:
    // What most commands leave empty (a security's command, one of thousands,
    // has a name and a description only): held apart, made when first set.
    struct TRarelySet {
        std::string FCaption;
        std::string FFunctionID;
        std::string FFunctionID2;
        TStringList FCommandAliases;
        TStringList FCommandAliasesPY;
        std::string FSourceAddinDescription;
    };

    void StateChanged();
    TRarelySet& Rare();

    std::uint32_t FCommandID;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    bool FIsShowInSmartInput = true;
    bool FIsCanPlayback = true;
    bool FIsProhibit = false;
    TZrCommandCatalog FCommandCatalog = wccFunction;
    std::string FCommandName;
    std::string FCommandDesc;
    // Set by the command manager on every command it registers.
    TZrOnCommandStateChangeEvent FOnCommandStateChange;
    std::unique_ptr<TRarelySet> FRare;
};
