/*
 * Stores a user's indicators in fixed-size fields, moves them to and from a binary record, and
 * arranges sets of them as trees. Setters convert UTF-8 into zero-padded code page 936 fields, and
 * the record routines copy those bytes without converting them again. WriteStream and ReadStream
 * share one field order, which must change in both together. The set finds indicators by id, and
 * the tree functions expect its list in depth-first order. Today's date comes from a replaceable
 * hook behind a mutex, else from the local clock.
 */
#include "kovra/core/uZrKovraCustomCommon.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

std::mutex gTodayLock;
std::function<int()> gToday;

template <std::size_t N>
std::string fieldText(const char (&AField)[N]) {
    // The view ends after N bytes, so a field without a terminating zero is not read past its end.
    return platform::text::cp936ToUtf8(platform::text::untilNul(std::string_view(AField, N)));
}

template <std::size_t N>
void setFieldText(char (&AField)[N], std::string_view AUtf8) {
    // Clearing the whole field removes the tail of a longer old text and supplies the terminator,
    // since at most N - 1 bytes follow.
    std::memset(AField, 0, N);
    const std::string bytes = platform::text::utf8ToCp936(platform::text::truncateCp936(AUtf8, N - 1));
    std::memcpy(AField, bytes.data(), std::min(bytes.size(), N - 1));
}

// A record's text: int32 byte count (0 or less: empty), then the bytes.
void writeRecordText(std::string& AOut, std::string_view ACp936) {
    AppendKovraLe<std::int32_t>(AOut, static_cast<std::int32_t>(ACp936.size()));
    AOut += ACp936;
}
std::string_view readRecordText(TKovraLeReader& AIn) {
    const std::int32_t n = AIn.I32();
    // The sign is tested before the cast, because a count of -1 would turn into a huge size_t.
    return n <= 0 ? std::string_view{} : AIn.Bytes(static_cast<std::size_t>(n), "record text");
}
template <std::size_t N>
void copyRecordText(char (&AField)[N], std::string_view ACp936) {
    // The bytes are already code page 936 and need no conversion. Empty text may come as a view
    // with a null pointer, which must not reach memcpy.
    std::memset(AField, 0, N);
    if (!ACp936.empty())
        std::memcpy(AField, ACp936.data(), std::min(ACp936.size(), N - 1));
}
template <std::size_t N>
std::string_view rawField(const char (&AField)[N]) {
    return platform::text::untilNul(std::string_view(AField, N));
}

int dateIntOrZero(int ADay) { return ADay == 0 ? 0 : DateTimeToDateInt(ADay); }

// The frequency of a record's code (0 to 6).
TZrKovraFreqType freqOfRecordCode(int ACode) {
    return ACode >= 1 && ACode <= 6 ? FreqNameIndexToFreqType(ACode) : TZrKovraFreqType::ftUndated;
}

}  // namespace

int KovraToday() {
    {
        // The hook runs with this lock held, so it must not call KovraToday or
        // SetKovraTodayForTesting, which would lock the same non-recursive mutex again.
        std::lock_guard lock(gTodayLock);
        if (gToday)
            return gToday();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2 and is passed
    // on as 2024 and 3.
    return EncodeKovraDay(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void SetKovraTodayForTesting(std::function<int()> AToday) {
    std::lock_guard lock(gTodayLock);
    gToday = std::move(AToday);
}

TZrKovraCustomIndicate::TZrKovraCustomIndicate() { Props.UpdateDate = static_cast<std::uint16_t>(KovraToday()); }

std::string TZrKovraCustomIndicate::IndicateName() const { return fieldText(Props.Description); }
void TZrKovraCustomIndicate::SetIndicateName(std::string_view s) { setFieldText(Props.Description, s); }
std::string TZrKovraCustomIndicate::IndicateCode() const { return fieldText(Props.Identity); }
void TZrKovraCustomIndicate::SetIndicateCode(std::string_view s) { setFieldText(Props.Identity, s); }
std::string TZrKovraCustomIndicate::IndicateCountry() const { return fieldText(Props.Country); }
void TZrKovraCustomIndicate::SetIndicateCountry(std::string_view s) { setFieldText(Props.Country, s); }
std::string TZrKovraCustomIndicate::IndicateSource() const { return fieldText(Props.Source); }
void TZrKovraCustomIndicate::SetIndicateSource(std::string_view s) { setFieldText(Props.Source, s); }
std::string TZrKovraCustomIndicate::IndicateUnit() const { return fieldText(Props._Unit); }
void TZrKovraCustomIndicate::SetIndicateUnit(std::string_view s) { setFieldText(Props._Unit, s); }
std::string TZrKovraCustomIndicate::IndicateNote() const { return fieldText(Note); }
void TZrKovraCustomIndicate::SetIndicateNote(std::string_view s) {
    setFieldText(Note, s);
    // The flag follows the stored field, not the argument, so it matches the text actually kept.
    SetIndicateHasNote(Note[0] != 0);
}

void TZrKovraCustomIndicate::SortDataList() {
    std::stable_sort(DataList.begin(), DataList.end(),
                     [](const TZrKovraCustomObs& a, const TZrKovraCustomObs& b) { return a.Date < b.Date; });
}

void TZrKovraCustomIndicate::Update() {
    SortDataList();
    if (DataList.empty()) {
        Props.BeginDate = Props.EndDate = static_cast<std::uint16_t>(KovraToday());
        return;
    }
    // This relies on the sort above and on the early return for an empty list. Dates 40, 10, 25
    // give BeginDate 10 and EndDate 40.
    Props.BeginDate = DataList.front().Date;
    Props.EndDate = DataList.back().Date;
}

// Without AIncludeData the target keeps the observations it already had. NodePath is left alone in
// both cases, and Node gives only its id, flags and parent.
void TZrKovraCustomIndicate::CopyFrom(const TZrKovraCustomIndicate& ASource, bool AIncludeData) {
    Node.Id = ASource.Node.Id;
    Node.PFlags = ASource.Node.PFlags;
    Node.ParentId = ASource.Node.ParentId;
    Props = ASource.Props;
    std::memcpy(Note, ASource.Note, kNoteSize);
    if (AIncludeData)
        DataList = ASource.DataList;
}

void TZrKovraCustomIndicate::WriteStream(std::string& AStream, bool AIncludeData) const {
    // The count is stored in 16 bits, so 65536 would be written as 0. Throwing before output
    // starts leaves AStream as it was.
    if (AIncludeData && DataList.size() > 0xFFFF)
        throw EWriteError("Too many observations for one record");
    std::string out;
    out += '\2';
    AppendKovraLe<std::int64_t>(out, Node.Id);
    AppendKovraLe<std::int64_t>(out, Node.ParentId);
    writeRecordText(out, rawField(Props.Identity));
    AppendKovraLe<std::int32_t>(out, dateIntOrZero(Props.BeginDate));
    AppendKovraLe<std::int32_t>(out, dateIntOrZero(Props.EndDate));
    AppendKovraLe<std::int32_t>(out, dateIntOrZero(Props.UpdateDate));
    out += static_cast<char>(FreqTypeToNameIndex(IndicateFreq()));
    writeRecordText(out, rawField(Props.Country));
    writeRecordText(out, rawField(Props.Source));
    writeRecordText(out, rawField(Props.CurrencyType));
    writeRecordText(out, rawField(Props._Unit));
    out += static_cast<char>(Props.Decimals);
    out += static_cast<char>(Props.DataFormat);
    out += static_cast<char>(Props.HasNote);
    writeRecordText(out, rawField(Props.Description));
    out += static_cast<char>(IsFolder() ? 1 : 0);
    writeRecordText(out, rawField(Note));
    // A folder's record carries no observations: the reader takes none.
    if (AIncludeData && !IsFolder()) {
        // An observation takes 4 + 8 = 12 bytes, the size ReadStream checks for. Two of them make
        // 2 + 24 = 26 bytes here.
        AppendKovraLe<std::uint16_t>(out, static_cast<std::uint16_t>(DataList.size()));
        for (const TZrKovraCustomObs& o : DataList) {
            AppendKovraLe<std::int32_t>(out, dateIntOrZero(o.Date));
            AppendKovraLe<double>(out, o.Value);
        }
    }
    AStream += out;
}

void TZrKovraCustomIndicate::ReadStream(std::string_view AStream, std::size_t& at, bool AIncludeData) {
    // Parsing fills local variables and moves the reader's own position; the indicator and `at`
    // change after the last read that can throw.
    TKovraLeReader in(AStream, at);
    TKovraTreeNodeProps4 props{};
    char note[kNoteSize] = {};
    const std::uint8_t version = in.U8();
    std::int64_t id, parent = 0;
    // Version 1 has a 32-bit id here and its parent id later, after Decimals. The newer layout has
    // both here in 64 bits.
    if (version == 1) {
        id = in.I32();
    } else {
        id = in.I64();
        parent = in.I64();
    }
    copyRecordText(props.Identity, readRecordText(in));
    // The declarators are initialised from left to right, which keeps the reads in record order.
    // The dates wait as integers because the frequency that gives their periods comes after them.
    const int begin = in.I32(), end = in.I32(), update = in.I32();
    const TZrKovraFreqType freq = freqOfRecordCode(in.U8());
    props.TimeFrequency = static_cast<std::uint8_t>(freq);
    props.UpdateDate = static_cast<std::uint16_t>(DateIntToDateTime(update));
    // BeginDate comes from the period of the first date and EndDate from the period of the last;
    // e0 and b1 are not used.
    int b0 = 0, e0 = 0, b1 = 0, e1 = 0;
    GetObsPeriodDates(freq, begin, b0, e0);
    GetObsPeriodDates(freq, end, b1, e1);
    props.BeginDate = static_cast<std::uint16_t>(b0);
    props.EndDate = static_cast<std::uint16_t>(e1);
    copyRecordText(props.Country, readRecordText(in));
    copyRecordText(props.Source, readRecordText(in));
    copyRecordText(props.CurrencyType, readRecordText(in));
    copyRecordText(props._Unit, readRecordText(in));
    props.Decimals = in.U8();
    if (version == 1)
        parent = in.I32();
    props.DataFormat = in.U8();
    props.HasNote = in.U8();
    copyRecordText(props.Description, readRecordText(in));
    const bool folder = in.U8() == 1;
    // A folder's note flag is dropped, but its note text is still read, since the position must
    // move past it.
    if (folder)
        props.HasNote = 0;
    copyRecordText(note, readRecordText(in));
    std::vector<TZrKovraCustomObs> data;
    // Nothing in the record tells whether observations follow. If they do and AIncludeData is
    // false, `at` stops just before them, so pass the value the record was written with.
    const bool withData = !folder && AIncludeData;
    if (withData) {
        const std::uint16_t n = in.U16();
        in.Need(n, 12, "observations");
        data.reserve(n);
        for (std::uint16_t i = 0; i < n; ++i) {
            const int date = in.I32();
            const double value = in.F64();
            data.push_back({static_cast<std::uint16_t>(DateIntToDateTime(date)), value});
        }
    }
    // Whole or not at all.
    Node.Id = id;
    Node.ParentId = parent;
    Node.PFlags = folder ? kFolderFlags : kIndicatorFlags;
    Props = props;
    std::memcpy(Note, note, kNoteSize);
    if (withData)
        DataList = std::move(data);
    at = in.Position();
}

// --- the set -------------------------------------------------------------------

void TZrKovraCustomTree::Clear(bool AIsFreeNode) {
    // The destructor passes true, so a caller that keeps the indicators must call Clear(false)
    // first. A pointer listed twice, or in two sets, would be freed twice.
    if (AIsFreeNode)
        for (TZrKovraCustomIndicate* p : FList)
            delete p;
    FList.clear();
}

void TZrKovraCustomTree::AddIndicate(TZrKovraCustomIndicate* AIndicate) { FList.push_back(AIndicate); }

int TZrKovraCustomTree::indexOfKey(std::int64_t AId) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->Id() == AId)
            return static_cast<int>(i);
    return -1;
}

void TZrKovraCustomTree::DeleteIndicate(TZrKovraCustomIndicate* AIndicate) {
    // The match is by id, not by pointer, and the indicator is taken off the list without being
    // freed.
    const int i = AIndicate ? indexOfKey(AIndicate->Id()) : -1;
    if (i >= 0)
        FList.erase(FList.begin() + i);
}

int TZrKovraCustomTree::IndexOfIndicate(const TZrKovraCustomIndicate* AIndicate) const {
    return AIndicate ? indexOfKey(AIndicate->Id()) : -1;
}

TZrKovraCustomIndicate* TZrKovraCustomTree::Indicates(int AIndex) const {
    // An index of -1 gives null, so IndicateById can pass on a failed search unchecked.
    return AIndex >= 0 && AIndex < Count() ? FList[static_cast<std::size_t>(AIndex)] : nullptr;
}

TZrKovraCustomIndicate* TZrKovraCustomTree::IndicateById(std::int64_t AId) const { return Indicates(indexOfKey(AId)); }

// --- binding ----------------------------------------------------------------------

void TZrKovraCustomTreeBinder::BindTreeView(const TZrKovraCustomTree& AKovraTree, Node ARootNode,
                                            const TAddNodeEvent& AAddNode, bool AIsUseCaption) {
    struct Entry {
        Node node;
        TZrKovraCustomIndicate* data;
    };
    // The stack holds the path from a top node down to the node added last. With 1, 2 under 1, 3
    // under 2 and then 4 under 1, node 4 pops 3 and 2, finds 1 on top and is added there, leaving
    // 1 and 4.
    std::vector<Entry> stack;
    for (int i = 0; i < AKovraTree.Count(); ++i) {
        TZrKovraCustomIndicate* p = AKovraTree.Indicates(i);
        const std::string text = AIsUseCaption ? p->IndicateName() : std::string();
        Node made = nullptr;
        while (!stack.empty()) {
            if (stack.back().data->Id() == p->ParentId()) {
                made = AAddNode(stack.back().node, text, p);
                break;
            }
            stack.pop_back();
        }
        // The stack is empty here only if no open ancestor matched, so a child listed before its
        // parent lands under ARootNode.
        if (stack.empty())
            made = AAddNode(ARootNode, text, p);
        stack.push_back({made, p});
    }
}

void TZrKovraCustomTreeBinder::NodesToKovraTree(TZrKovraCustomTree& AKovraTree, const TTreeAccess& ATreeView,
                                                Node ANode) {
    // A node is added before its children, which yields the depth-first order BindTreeView needs.
    // A node without data is skipped, but its children are still visited. Pointers are added, not
    // copies.
    if (TZrKovraCustomIndicate* p = ATreeView.DataOf(ANode))
        AKovraTree.AddIndicate(p);
    for (Node child : ATreeView.ChildrenOf(ANode))
        NodesToKovraTree(AKovraTree, ATreeView, child);
}

void TZrKovraCustomTreeBinder::TreeViewToKovraTree(TZrKovraCustomTree& AKovraTree, const TTreeAccess& ATreeView) {
    for (Node top : ATreeView.ChildrenOf(nullptr))
        NodesToKovraTree(AKovraTree, ATreeView, top);
}

std::unique_ptr<TKovraTree> KovraTreeOfUserTree(const TZrKovraCustomTree& ATree, int ALanguage) {
    auto tree = std::make_unique<TKovraTree>();
    tree->DBId = kUserDataDBId;
    tree->Language = ALanguage;
    tree->OwnerID = static_cast<std::uint32_t>(ATree.OwnerID);
    // The root takes an id no indicator has.
    std::int64_t root = -1;
    // The root ends up below the smallest id and never above -1. Ids 5 and -3 give min(-1, 4) =
    // -1, then min(-1, -4) = -4.
    for (int i = 0; i < ATree.Count(); ++i)
        root = std::min(root, ATree.Indicates(i)->Id() - 1);
    auto top = std::make_unique<TKovraTreeNode>();
    top->Id = root;
    top->PFlags = EncodeNodeFlags(true, true);
    tree->Nodes.push_back(std::move(top));
    for (int i = 0; i < ATree.Count(); ++i) {
        const TZrKovraCustomIndicate* p = ATree.Indicates(i);
        auto node = std::make_unique<TKovraTreeNode>();
        node->Id = p->Id();
        node->ParentId = ATree.IndicateById(p->ParentId()) ? p->ParentId() : root;
        node->PFlags = EncodeNodeFlags(p->IsFolder(), false);
        node->PProps = std::make_unique<TKovraNodeProps>();
        node->PProps->Description = p->IndicateName();
        node->PProps->BeginDate = p->Props.BeginDate;
        node->PProps->EndDate = p->Props.EndDate;
        tree->Nodes.push_back(std::move(node));
    }
    return tree;
}

// --- names ----------------------------------------------------------------------------

bool CheckNodeName(std::string_view AName) {
    static constexpr std::string_view kChars = "\\/:*?\"<>|";
    if (AName.find_first_of(kChars) != std::string_view::npos || AName == "." || AName == "..")
        throw Exception(SelectTextByLanguage("节点名不能包含以下任何字符之一:",
                                             "Node name can not contain any of the following characters: ") +
                        "\r    \\ / : * ? \" < > |");
    static constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // The whole name is compared without regard to case: "con" is refused, "Console" passes.
    for (std::string_view d : kDevices)
        if (platform::text::asciiEqualNoCase(AName, d))
            throw Exception(SelectTextByLanguage("节点名不能是以下任何设备名之一:",
                                                 "Node name cannot be any one of the following device names: ") +
                            "\rCON PRN AUX NUL\rCOM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9\rLPT1 LPT2 LPT3 LPT4 "
                            "LPT5 LPT6 LPT7 LPT8 LPT9");
    // An empty name passes both checks above and is refused here. A length of 255 is the longest
    // accepted.
    if (AName.empty() || platform::text::cp936Length(AName) >= 256)
        throw Exception(SelectTextByLanguage("节点名应该为1-255个字符", "Node name should be 1-255 characters"));
    return true;
}

std::string KovraCellMessage(int ARow, int ACol, std::string_view AKindCn, std::string_view AKindEn,
                             std::string_view AReason) {
    std::string s = core::format::Format(SelectTextByLanguage("单元格(%d, %d)的内容不是有效的'%s'数据",
                                                              "The content of cell (%d, %d) is not valid '%s' data"),
                                         {ARow, ACol, SelectTextByLanguage(AKindCn, AKindEn)});
    // The reason goes on its own line, split off by a carriage return.
    if (!AReason.empty())
        s += "\r" + std::string(AReason);
    return s;
}

}  // namespace kovra
