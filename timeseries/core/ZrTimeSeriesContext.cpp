/*
 * Holds the rows, periods, securities and options of a query in lists of separately allocated
 * records, and turns them into either a binary template or a single command line. A new context
 * starts with the options reset; periods and rows are then added, and an indicator's analysis rows
 * are inserted behind it according to the option flags. Saving writes the packed records byte for
 * byte, so their layout is the file format, and loading reads them back in the same order. The
 * command is built from the indicator rows alone, with the analysis kinds passed as a list of
 * codes. Most edits raise isChanged, while assigning and loading lower it at the end.
 */
#include "timeseries/core/ZrTimeSeriesContext.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "kovra/core/ZrKovraByteReader.h"
#include "platform/text/Text.h"
#include "timeseries/core/ZrTimeSeriesLog.h"
#include "timeseries/core/uZrTimeSeriesCommon.h"

namespace fs = std::filesystem;

namespace timeseries {

namespace {

// Indexed by quarter minus one, so callers check for 1 to 4 first.
constexpr const char* kQuarterEnds[] = {"0331", "0630", "0930", "1231"};

// The analysis kinds in the order of their option flags.
constexpr TZrSeriesType kAnalysisOrder[] = {TZrSeriesType::stYOY,   TZrSeriesType::stYOYGU, TZrSeriesType::stPOP,
                                            TZrSeriesType::stPOPGU, TZrSeriesType::stFBR,   TZrSeriesType::stFBRGU};

// A quarter outside 1 to 4 gives an empty text, which leaves the year standing alone in the base
// period caption.
std::string quarterName(int AQuarter) {
    switch (AQuarter) {
        case 1:
            return PickByLanguage("一季报", "Q1");
        case 2:
            return PickByLanguage("中报", "Q2");
        case 3:
            return PickByLanguage("三季报", "Q3");
        case 4:
            return PickByLanguage("年报", "Q4");
        default:
            return {};
    }
}

// A text that would change the command's grammar: a blank, "=" or a control byte.
bool unsafeCommandPart(std::string_view AText) {
    // The cast to unsigned matters where char is signed: the bytes of a Chinese character in UTF-8
    // are 0x80 or higher and would otherwise be negative, pass the <= 0x20 test and be refused as
    // control characters.
    return std::any_of(AText.begin(), AText.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7F || c == '=';
    });
}

// Copies the object's memory as it stands, so T must be a plain packed record or integer without
// pointers. Changing a field of such a record changes the file format.
template <class T>
void appendRaw(std::string& AOut, const T& AValue) {
    AOut.append(reinterpret_cast<const char*>(&AValue), sizeof(T));
}

// Booleans read from a file hold 0 or 1 only.
void normaliseFlags(TDisplayInfo& AInfo) {
    // The flags start behind the one-byte SortMode and RptType. The eight bytes from ShowSum to
    // ShowFBRGU must stay adjacent and in this place, or the loop would overwrite other options.
    std::uint8_t* flags = reinterpret_cast<std::uint8_t*>(&AInfo) + 2;
    for (int i = 0; i < 8; ++i)
        flags[i] = flags[i] != 0 ? 1 : 0;
}

}  // namespace

// An empty clock is replaced by the system's wall clock, so FClock can be called later without a
// test.
TQueryContext::TQueryContext(core::log::WallClock AClock)
    : FClock(AClock ? std::move(AClock) : core::log::systemWallClock()) {
    Initialize();
}

// The periods are added after construction because Initialize, run by the constructor, empties the
// period list. AddYQBy51Rule leaves isChanged alone, so the new context still counts as unchanged.
std::unique_ptr<TQueryContext> CreateQueryContext(core::log::WallClock AClock) {
    auto context = std::make_unique<TQueryContext>(std::move(AClock));
    context->AddYQBy51Rule();
    return context;
}

// Securities, ZelmCode and StockShortName are not touched here; a caller that wants those gone has
// to clear them separately.
void TQueryContext::Initialize() {
    FYQTypes.clear();
    FIndicationList.clear();
    FSeriesTypeSet = 0;
    DisplayInfo = TDisplayInfo{};
    DisplayInfo.SortMode = TSortMode::stAscend;
    DisplayInfo.RptType = TRptType::rtConsolidated;
    FMultiSec = false;
    isChanged = false;
}

// The records are copied one by one, so the two contexts share no rows or periods afterwards.
// Pointers and references to this context's former rows and periods become invalid.
void TQueryContext::AssignFrom(const TQueryContext* AContext) {
    if (!AContext)
        return;
    DisplayInfo = AContext->DisplayInfo;
    SetMultiSec(AContext->MultiSec());
    FYQTypes.clear();
    for (const auto& p : AContext->FYQTypes)
        FYQTypes.push_back(std::make_unique<TYQType>(*p));
    FIndicationList.clear();
    for (const auto& r : AContext->FIndicationList)
        FIndicationList.push_back(std::make_unique<TZrSeriesItem>(*r));
    // Has to come last, because SetMultiSec above raises the flag when the mode differs.
    isChanged = false;
}

// --- periods ---------------------------------------------------------------------

void TQueryContext::AddYQBy51Rule() {
    // With a default report year of 2023 the list becomes 2023, 2022, 2021, 2020, 2019, each with
    // quarter 4. They are appended, so periods already present stay in front of them.
    const int y = GetDefaultReportYear(FClock());
    for (int i = 0; i < 5; ++i)
        FYQTypes.push_back(std::make_unique<TYQType>(TYQType{static_cast<std::uint16_t>(y - i), 4}));
}

// Appends without sorting or looking for duplicates. BeginYear and EndYear take the ends of the
// list, so periods should be added newest first. The reference stays valid while the entry is in
// the list, even if the vector grows, since the record has its own allocation.
TYQType& TQueryContext::AddYQType(int AYear, int AQuarter) {
    FYQTypes.push_back(
        std::make_unique<TYQType>(TYQType{static_cast<std::uint16_t>(AYear), static_cast<std::uint16_t>(AQuarter)}));
    isChanged = true;
    return *FYQTypes.back();
}

void TQueryContext::ClearYQTypes() { FYQTypes.clear(); }

int TQueryContext::BeginYear() const {
    // The oldest period is expected at the back. The fallback of four years before the default
    // matches the span AddYQBy51Rule would create, for example 2019 for 2023.
    return FYQTypes.empty() ? GetDefaultReportYear(FClock()) - 4 : FYQTypes.back()->Year;
}

int TQueryContext::EndYear() const {
    return FYQTypes.empty() ? GetDefaultReportYear(FClock()) : FYQTypes.front()->Year;
}

// Year 2023 with quarter 3 gives "20230930".
std::string TQueryContext::GetQuarterText(int AYear, int AQuarter) {
    std::string text = std::to_string(AYear);
    if (AQuarter >= 1 && AQuarter <= 4)
        return text + kQuarterEnds[AQuarter - 1];
    TimeSeriesLog("Invalid parameter for quarter:" + std::to_string(AQuarter));
    return text;
}

// --- securities ------------------------------------------------------------------

TZrSecurityItem& TQueryContext::AddSecurityItem(std::string_view ASecID) {
    auto item = std::make_unique<TZrSecurityItem>();
    std::memset(item.get(), 0, sizeof(TZrSecurityItem));
    const std::size_t open = ASecID.find('[');
    std::string_view code, name;
    if (open == std::string_view::npos) {
        name = ASecID.empty() ? ASecID : ASecID.substr(0, ASecID.size() - 1);
    } else {
        // For "123456[ABC]" the code is "123456" and the name "ABC": the text behind the bracket
        // is "ABC]" and its last character is dropped. The emptiness test covers a text that ends
        // with the bracket, where remove_suffix would have nothing to remove.
        code = ASecID.substr(0, open);
        name = ASecID.substr(open + 1);
        if (!name.empty())
            name.remove_suffix(1);
    }
    SetFieldText(item->SecID, code);
    SetFieldText(item->ShortName, name);
    FSecurityItems.push_back(std::move(item));
    isChanged = true;
    return *FSecurityItems.back();
}

void TQueryContext::ClearSecurityItems() {
    FSecurityItems.clear();
    isChanged = true;
}

void TQueryContext::RemoveSecurityItem(int AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int>(FSecurityItems.size()))
        return;
    FSecurityItems.erase(FSecurityItems.begin() + AIndex);
    isChanged = true;
}

void TQueryContext::ExchangeSecurityItems(int AFrom, int ATo) {
    const int n = static_cast<int>(FSecurityItems.size());
    if (AFrom < 0 || ATo < 0 || AFrom >= n || ATo >= n || AFrom == ATo)
        return;
    std::swap(FSecurityItems[static_cast<std::size_t>(AFrom)], FSecurityItems[static_cast<std::size_t>(ATo)]);
    isChanged = true;
}

// The first security with this code wins; an unknown code gives an empty text.
std::string TQueryContext::GetSecurityName(std::string_view AZelmCode) const {
    for (const auto& s : FSecurityItems)
        if (FieldText(s->SecID) == AZelmCode)
            return FieldText(s->ShortName);
    return {};
}

// --- rows ------------------------------------------------------------------------

TZrSeriesItem& TQueryContext::AddSeriesItem(std::string_view ACaption, std::uint64_t ANodeId,
                                            const TTimeSeriesNodeProps* AProps) {
    auto item = std::make_unique<TZrSeriesItem>();
    std::memset(item.get(), 0, sizeof(TZrSeriesItem));
    SetFieldText(item->Name, ACaption);
    item->SeriesType = TZrSeriesType::stOrig;
    item->CoEfficient = static_cast<std::uint8_t>(TZrSeriesCoEfficient::suNone);
    // The record has 32 bits for the id, so the low half of ANodeId is what is kept.
    item->NodeId = static_cast<std::uint32_t>(ANodeId);
    if (AProps)
        item->FProps = *AProps;
    FIndicationList.push_back(std::move(item));
    isChanged = true;
    return *FIndicationList.back();
}

// Inserts a row of kind AType behind position AIndex, taking name, unit, function and node id from
// AItem. An AIndex of -1 or less puts it at the front, and one at or past the last row appends it.
// IsGraphChecked is not carried over, so the new row starts unchecked.
TZrSeriesItem& TQueryContext::CreateSeriesItem(int AIndex, const TZrSeriesItem& AItem, TZrSeriesType AType) {
    auto item = std::make_unique<TZrSeriesItem>();
    std::memset(item.get(), 0, sizeof(TZrSeriesItem));
    std::memcpy(item->Name, AItem.Name, sizeof(item->Name));
    item->FProps.IsHasHelp = AItem.FProps.IsHasHelp;
    item->NodeId = AItem.NodeId;
    if (AItem.FProps.Func[0])
        std::memcpy(item->FProps.Func, AItem.FProps.Func, sizeof(item->FProps.Func));
    if (AItem.FProps.cnUnit[0])
        std::memcpy(item->FProps.cnUnit, AItem.FProps.cnUnit, sizeof(item->FProps.cnUnit));
    if (AItem.FProps.enUnit[0])
        std::memcpy(item->FProps.enUnit, AItem.FProps.enUnit, sizeof(item->FProps.enUnit));
    item->SeriesType = AType;
    // The GU kinds are percentages, as their captions show, so the indicator's unit coefficient
    // must not scale them; the plain differences keep it.
    const bool rate =
        AType == TZrSeriesType::stYOYGU || AType == TZrSeriesType::stPOPGU || AType == TZrSeriesType::stFBRGU;
    item->CoEfficient = rate ? static_cast<std::uint8_t>(TZrSeriesCoEfficient::suNone) : AItem.CoEfficient;
    TZrSeriesItem& result = *item;
    const std::size_t at = static_cast<std::size_t>(std::max(0, AIndex + 1));
    if (at >= FIndicationList.size())
        FIndicationList.push_back(std::move(item));
    else
        FIndicationList.insert(FIndicationList.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    isChanged = true;
    return result;
}

void TQueryContext::AddAnalysisItems(int AItemIndex) {
    // With ShowYOY and ShowYOYGU set and the indicator at 2, stYOYGU goes in at 3 first, then
    // stYOY at 3 moves it to 4, giving the order of kAnalysisOrder. Analysis rows already present
    // are not looked for, so a second call adds a second set.
    if (AItemIndex < 0 || AItemIndex >= static_cast<int>(FIndicationList.size()))
        return;
    // Each lands directly behind the indicator: the last kind first.
    for (int k = kAnalysisKinds - 1; k >= 0; --k)
        if (IsKindShown(kAnalysisOrder[k])) {
            const TZrSeriesItem source = *FIndicationList[static_cast<std::size_t>(AItemIndex)];
            CreateSeriesItem(AItemIndex, source, kAnalysisOrder[k]);
        }
}

void TQueryContext::ClearIndiactionItems() {
    while (!FIndicationList.empty())
        FIndicationList.pop_back();
    isChanged = true;
}

void TQueryContext::DeleteIndicationItem(int AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int>(FIndicationList.size()))
        return;
    // Just this one row goes. Analysis rows behind a deleted indicator stay, and the indices of
    // later rows drop by one.
    FIndicationList.erase(FIndicationList.begin() + AIndex);
    isChanged = true;
}

// Compares addresses, not contents: a copy of a row is not found and gives -1.
int TQueryContext::IndexOfItem(const TZrSeriesItem* AItem) const {
    for (std::size_t i = 0; i < FIndicationList.size(); ++i)
        if (FIndicationList[i].get() == AItem)
            return static_cast<int>(i);
    return -1;
}

// --- options ---------------------------------------------------------------------

void TQueryContext::SetMultiSec(bool AValue) {
    // Setting the value it already has does not mark the context as changed.
    if (FMultiSec != AValue)
        isChanged = true;
    FMultiSec = AValue;
}

void TQueryContext::SetSeriesTypeSet(TZrSeriesTypeSet AValue) {
    if (FSeriesTypeSet != AValue)
        isChanged = true;
    FSeriesTypeSet = AValue;
}

// The original kind has no flag of its own and gives false, so it is not counted as an analysis
// method.
bool TQueryContext::IsKindShown(TZrSeriesType AType) const {
    switch (AType) {
        case TZrSeriesType::stYOY:
            return DisplayInfo.ShowYOY;
        case TZrSeriesType::stYOYGU:
            return DisplayInfo.ShowYOYGU;
        case TZrSeriesType::stPOP:
            return DisplayInfo.ShowPOP;
        case TZrSeriesType::stPOPGU:
            return DisplayInfo.ShowPOPGU;
        case TZrSeriesType::stFBR:
            return DisplayInfo.ShowFBR;
        case TZrSeriesType::stFBRGU:
            return DisplayInfo.ShowFBRGU;
        default:
            return false;
    }
}

int TQueryContext::AnalysisMethodCount() const {
    int n = 0;
    for (TZrSeriesType k : kAnalysisOrder)
        n += IsKindShown(k) ? 1 : 0;
    return n;
}

std::string TQueryContext::GetIndicationCaptionByType(std::string_view ACaption, TZrSeriesType AType) const {
    // Holds the closing bracket but not the opening one, which the two FBR cases add. Base year
    // 2020 and quarter 4 give "FBR growth(Base period=2020Q4)" in English.
    const std::string base = PickByLanguage("基期", "Base period") + "=" + std::to_string(DisplayInfo.BaseYear) +
                             quarterName(DisplayInfo.BaseQuarter) + ")";
    switch (AType) {
        case TZrSeriesType::stOrig:
            return std::string(ACaption);
        case TZrSeriesType::stYOY:
            return PickByLanguage("同比增长", "YOY growth");
        case TZrSeriesType::stYOYGU:
            return PickByLanguage("同比增长率(%)", "YOY growth rate(%)");
        case TZrSeriesType::stPOP:
            return PickByLanguage("环比增长", "POP growth");
        case TZrSeriesType::stPOPGU:
            return PickByLanguage("环比增长率(%)", "POP growth rate(%)");
        case TZrSeriesType::stFBR:
            return PickByLanguage("相对增长", "FBR growth") + "(" + base;
        case TZrSeriesType::stFBRGU:
            return PickByLanguage("相对增长率(%)", "FBR growth rate(%)") + "(" + base;
    }
    // Reached for a kind value outside the enumeration, which a row read from a template can hold
    // because its bytes are taken over unchecked.
    return std::string(ACaption);
}

std::string TQueryContext::GetDefaultFileName() const {
    if (FIndicationList.empty())
        return "MyTemplate";
    std::string name = FieldText(FIndicationList.front()->Name);
    if (FMultiSec && !ZelmCode.empty())
        name += "(" + ZelmCode + ")";
    return name;
}

// --- files -----------------------------------------------------------------------

std::string TQueryContext::SaveToBytes() const {
    std::string out;
    // The 5 is one version byte and two 16-bit counts. Two rows and five periods take 5 + 2 * 652
    // + 5 * 4 + 18 = 1347 bytes. Securities and the multi-security mode are not part of it.
    out.reserve(5 + FIndicationList.size() * sizeof(TZrSeriesItem) + FYQTypes.size() * 4 + sizeof(TDisplayInfo));
    out.push_back(static_cast<char>(kDataTemplateVersion));
    appendRaw(out, static_cast<std::uint16_t>(FIndicationList.size()));
    for (const auto& r : FIndicationList)
        appendRaw(out, *r);
    appendRaw(out, static_cast<std::uint16_t>(FYQTypes.size()));
    for (const auto& p : FYQTypes)
        appendRaw(out, *p);
    appendRaw(out, DisplayInfo);
    return out;
}

void TQueryContext::SaveToFile(const fs::path& AFileName) {
    WriteTimeSeriesFile(AFileName, SaveToBytes());
    isChanged = false;
}

// Rows and periods are emptied before reading, so the old ones are gone even when the bytes turn
// out to be too short. The securities stay.
void TQueryContext::LoadFromBytes(std::string_view ABytes) {
    FIndicationList.clear();
    FYQTypes.clear();
    FMultiSec = false;
    // Whatever happens, the context no longer differs from a template.
    struct TClearChanged {
        // The destructor also runs when a read throws, so the flag is lowered on both ways out.
        bool& Flag;
        ~TClearChanged() { Flag = false; }
    } clearChanged{isChanged};
    kovra::TKovraLeReader in(ABytes, 0, "Data template");
    std::uint8_t version = 0;
    in.Read(&version, sizeof version, "its version");
    std::uint16_t rows = 0;
    in.Read(&rows, sizeof rows, "its row count");
    for (std::uint16_t i = 0; i < rows; ++i) {
        auto item = std::make_unique<TZrSeriesItem>();
        // The row joins the list after it has been read in full, so a file that ends inside a row
        // leaves no half-filled one behind.
        in.Read(item.get(), sizeof *item, "a row");
        FIndicationList.push_back(std::move(item));
    }
    std::uint16_t periods = 0;
    in.Read(&periods, sizeof periods, "its period count");
    for (std::uint16_t i = 0; i < periods; ++i) {
        auto p = std::make_unique<TYQType>();
        in.Read(p.get(), sizeof *p, "a period");
        FYQTypes.push_back(std::move(p));
    }
    // Read into a local first: if the bytes end here, DisplayInfo keeps its previous options.
    TDisplayInfo info{};
    in.Read(&info, sizeof info, "its display options");
    normaliseFlags(info);
    DisplayInfo = info;
}

void TQueryContext::LoadFromFile(const fs::path& AFileName) {
    std::error_code ec;
    // With the error code overload a failing query does not throw; it returns false and is treated
    // like a missing file.
    if (!fs::exists(AFileName, ec))
        return;
    std::ifstream in(AFileName, std::ios::binary);
    if (!in) {
        // Done here because the guard in LoadFromBytes has not been reached. The old rows and
        // periods are still in place at this point.
        isChanged = false;
        throw EReadError("Cannot open " + AFileName.string());
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

// --- the command -----------------------------------------------------------------

std::string TQueryContext::GetCommandText() const {
    const char reportType = DisplayInfo.RptType == TRptType::rtParent ? '2' : '1';
    std::string funcs;
    // Every indicator keeps its slot, an empty one too: the answer's rows
    // follow the slots.
    bool first = true;
    for (std::size_t i = 0; i < FIndicationList.size(); ++i) {
        const TZrSeriesItem& r = *FIndicationList[i];
        // Analysis rows send no function of their own; the "t=" codes at the end ask for them.
        if (r.SeriesType != TZrSeriesType::stOrig)
            continue;
        std::string func = FieldText(r.FProps.Func);
        if (unsafeCommandPart(func))
            throw ETimeSeriesCommandError("Invalid function text in row " + std::to_string(i + 1) + " (" +
                                          FieldText(r.Name) + "): " + func);
        // Each "$rt" becomes the report type digit, so "F($rt)" turns into "F(1)" for consolidated
        // reports. The loop ends because a single digit cannot form a new "$rt".
        for (std::size_t at; (at = func.find("$rt")) != std::string::npos;)
            func.replace(at, 3, 1, reportType);
        if (!first)
            funcs += ';';
        first = false;
        funcs += func;
    }
    // Empty slots at the end are cut, those in between remain: functions A, empty, B, empty give
    // "A;;B".
    while (!funcs.empty() && funcs.back() == ';')
        funcs.pop_back();
    std::string text = "timeseries f=" + funcs + " rpt=";
    std::vector<std::string> periods;
    for (const auto& p : FYQTypes)
        periods.push_back(GetQuarterText(p->Year, p->Quarter));
    // The list is kept newest first, so any order but descending needs it turned round: 20231231,
    // 20221231 is sent as 20221231,20231231.
    if (DisplayInfo.SortMode != TSortMode::stDescend)
        std::reverse(periods.begin(), periods.end());
    for (std::size_t i = 0; i < periods.size(); ++i)
        text.append(i ? "," : "").append(periods[i]);
    text += " w=";
    auto checkedCode = [](const std::string& ACode) {
        if (unsafeCommandPart(ACode))
            throw ETimeSeriesCommandError("Invalid security code: " + ACode);
        return ACode;
    };
    if (!FMultiSec) {
        text += checkedCode(ZelmCode);
    } else {
        for (std::size_t i = 0; i < FSecurityItems.size(); ++i)
            text.append(i ? "," : "").append(checkedCode(FieldText(FSecurityItems[i]->SecID)));
    }
    // The position in this array is the code sent, which is one less than the enumeration value:
    // ShowYOY and ShowFBR give "t=0,4". Reordering the entries would ask for other analyses.
    const bool flags[] = {DisplayInfo.ShowYOY,   DisplayInfo.ShowYOYGU, DisplayInfo.ShowPOP,
                          DisplayInfo.ShowPOPGU, DisplayInfo.ShowFBR,   DisplayInfo.ShowFBRGU};
    std::string codes;
    for (int k = 0; k < kAnalysisKinds; ++k)
        if (flags[k])
            codes.append(codes.empty() ? "" : ",").append(std::to_string(k));
    if (codes.empty())
        return text;
    text += " t=" + codes;
    // The base period is added just for the FBR kinds, which are the ones measured against it.
    if (ShowBaseCompare())
        text += " frpt=" + GetQuarterText(DisplayInfo.BaseYear, DisplayInfo.BaseQuarter);
    return text;
}

}  // namespace timeseries
