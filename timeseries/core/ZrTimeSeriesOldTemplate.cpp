/*
 * Reads a template stored as a tagged binary property stream and turns it into a query context.
 * The file is loaded whole, and TOldTemplateReader walks it once from front to back into a
 * TOldTemplate; an unexpected tag or unknown property throws EReadError instead of being skipped.
 * The loader then builds a key for each function or parameter, translates it through
 * TOldFuncMapping and looks for the resulting name in the Kovra tree. Matches go to FoundList, the
 * rest to MissingList. Mapping and KovraTree have to be set before loading, since without either
 * one every function is reported missing.
 */
#include "timeseries/core/ZrTimeSeriesOldTemplate.h"

#include <cstring>
#include <fstream>
#include <functional>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraTree.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

namespace fs = std::filesystem;

namespace timeseries {

namespace {

// The tag byte in front of a value tells how its bytes are laid out. The numbers are part of the
// stored format and must not change. vaNull has a second role: it ends property lists and
// collections.
enum TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,
    vaCollection = 14,
    vaWString = 18,
    vaUTF8String = 20,
};

// The earlier version's component property stream, read without ever
// passing its end.
class TOldTemplateReader {
public:
    // Only a view is held, so the bytes must outlive the reader.
    explicit TOldTemplateReader(std::string_view ABytes) : FBytes(ABytes) {}

    // Reading stops at the closing vaNull; bytes after it are not looked at.
    void ReadTemplate(TOldTemplate& ATemplate) {
        Expect(vaList);
        while (Peek() != vaNull)
            ReadProperty(ATemplate);
        Expect(vaNull);
    }

private:
    [[noreturn]] static void Fail(const std::string& AWhat) { throw EReadError("Invalid stream format: " + AWhat); }
    std::uint8_t Peek() const {
        // FAt moves only after a check like this one or the one in Take, so it never exceeds the
        // size and the subtractions in Take and Length cannot wrap around.
        if (FAt >= FBytes.size())
            Fail("stream ends early");
        return static_cast<std::uint8_t>(FBytes[FAt]);
    }
    std::uint8_t Byte() {
        const std::uint8_t b = Peek();
        ++FAt;
        return b;
    }
    void Expect(std::uint8_t AByte) {
        if (Byte() != AByte)
            Fail("unexpected byte");
    }
    std::string_view Take(std::size_t ACount) {
        // Compares with what is left instead of adding ACount to FAt, a sum that could overflow.
        if (FBytes.size() - FAt < ACount)
            Fail("value runs past the end");
        std::string_view s = FBytes.substr(FAt, ACount);
        FAt += ACount;
        return s;
    }
    template <class T>
    T Fixed() {
        // Copied instead of cast, because a value may start at an address that is not aligned for
        // T. The bytes are taken in the host's order.
        T v;
        std::memcpy(&v, Take(sizeof(T)).data(), sizeof(T));
        return v;
    }
    std::string ShortString() {
        // The length is a single byte and counts code page 936 bytes, not characters, so a name
        // takes at most 255 bytes.
        const std::uint8_t n = Byte();
        return platform::text::cp936ToUtf8(Take(n));
    }
    std::uint32_t Length(std::size_t AUnit) {
        const auto n = Fixed<std::uint32_t>();
        // Checked before a caller allocates anything, and by division so that a huge count cannot
        // overflow. With 10 bytes left and units of 2, a count of 5 passes and 6 fails.
        if (n > (FBytes.size() - FAt) / AUnit)
            Fail("length beyond the stream");
        return n;
    }
    // The caller has already consumed the tag and passes it in, which lets Variant read the tag
    // once and then choose this method or TextOfType.
    std::int64_t IntegerOfType(std::uint8_t AType) {
        switch (AType) {
            case vaInt8:
                return Fixed<std::int8_t>();
            case vaInt16:
                return Fixed<std::int16_t>();
            case vaInt32:
                return Fixed<std::int32_t>();
            default:
                Fail("integer expected");
        }
    }
    std::int64_t Integer() { return IntegerOfType(Byte()); }
    bool Boolean() {
        const std::uint8_t t = Byte();
        if (t != vaFalse && t != vaTrue)
            Fail("Boolean expected");
        return t == vaTrue;
    }
    std::string Ident() {
        if (Byte() != vaIdent)
            Fail("enumeration expected");
        return ShortString();
    }
    std::string TextOfType(std::uint8_t AType) {
        switch (AType) {
            case vaString:
                return ShortString();
            case vaLString:
                return platform::text::cp936ToUtf8(Take(Length(1)));
            case vaUTF8String:
                return std::string(Take(Length(1)));
            case vaWString: {
                const std::uint32_t n = Length(2);
                const std::string_view raw = Take(std::size_t{n} * 2);
                std::u16string units(n, u'\0');
                // Each unit is put together low byte first, so 34 12 becomes 0x1234. The casts to
                // unsigned matter: a byte of 0x80 or above held in a signed char would otherwise
                // fill the high bits with ones.
                for (std::uint32_t i = 0; i < n; ++i)
                    units[i] = static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                                     static_cast<std::uint8_t>(raw[2 * i + 1]) << 8);
                return platform::text::utf16ToUtf8(units);
            }
            default:
                Fail("text expected");
        }
    }
    std::string Text() { return TextOfType(Byte()); }
    // The stored tag picks the alternative: null, integer, Boolean or text, with an identifier
    // kept as its name. Other tags go to TextOfType, which throws if they are not text either.
    TOldVariant Variant() {
        const std::uint8_t t = Byte();
        switch (t) {
            case vaNull:
                return std::monostate{};
            case vaInt8:
            case vaInt16:
            case vaInt32:
                return IntegerOfType(t);
            case vaFalse:
            case vaTrue:
                return t == vaTrue;
            case vaIdent:
                return ShortString();
            default:
                return TextOfType(t);
        }
    }
    // A collection: items of an optional order value, a list of properties
    // read by AItem, and the end of the list; then the collection's end.
    void Collection(const std::function<void(const std::string&)>& AItem) {
        if (Byte() != vaCollection)
            Fail("collection expected");
        while (Peek() != vaNull) {
            // The order value is optional and is told apart from the item's vaList by its integer
            // tag. It is read only to step over it.
            const std::uint8_t t = Peek();
            if (t == vaInt8 || t == vaInt16 || t == vaInt32)
                Integer();
            Expect(vaList);
            // The empty name tells AItem that a new item begins. It cannot be confused with a
            // stored name, because a name of length zero would be the byte 0, which is vaNull and
            // ends the loop below.
            AItem("");
            while (Peek() != vaNull)
                AItem(ShortString());
            Expect(vaNull);
        }
        Expect(vaNull);
    }

    void ReadProperty(TOldTemplate& T) {
        const std::string path = ShortString();
        if (path == "FuncInfos") {
            Collection([&](const std::string& AName) {
                // The empty name appends the item that the following properties fill through
                // back(). The comma with void() lets the branch return from a lambda whose result
                // is void.
                if (AName.empty())
                    return T.FuncInfos.emplace_back(), void();
                // The reference stays valid through the nested ParamInfos collection, which grows
                // this function's own list and not FuncInfos.
                TOldFuncInfo& f = T.FuncInfos.back();
                if (AName == "FuncName")
                    f.FuncName = Text();
                else if (AName == "IsEmpty")
                    f.IsEmpty = Boolean();
                else if (AName == "ParamInfos")
                    Collection([&](const std::string& AParam) {
                        if (AParam.empty())
                            return f.ParamInfos.emplace_back(), void();
                        if (AParam == "Name")
                            f.ParamInfos.back().Name = Text();
                        else if (AParam == "Value")
                            f.ParamInfos.back().Value = Variant();
                        else
                            Fail("unknown property " + AParam);
                    });
                else
                    Fail("unknown property " + AName);
            });
        } else if (path == "BGQS") {
            Collection([&](const std::string& AName) {
                if (AName.empty())
                    return T.BGQS.emplace_back(), void();
                TOldBGQItem& b = T.BGQS.back();
                if (AName == "Year")
                    b.Year = static_cast<int>(Integer());
                else if (AName == "IsEmpty")
                    b.IsEmpty = Boolean();
                else if (AName == "BGQ") {
                    const std::string v = Ident();
                    // The position found is cast to TOldBGQTypes, so the names must stay in the
                    // order of that enumeration's values.
                    static const char* names[] = {"bgqFirstQuarter", "bgqMiddle", "bgqThirdQuarter", "bgqYear"};
                    bool known = false;
                    for (int i = 0; i < 4; ++i)
                        if (v == names[i])
                            b.BGQ = static_cast<TOldBGQTypes>(i), known = true;
                    if (!known)
                        Fail("unknown value " + v);
                } else
                    Fail("unknown property " + AName);
            });
        } else if (path == "BGQS.Properties") {
            T.BGQSProperties = Text();
        } else if (path.rfind("QueryContext.", 0) == 0) {
            // 13 is the length of "QueryContext.", leaving the bare property name.
            ReadContextProperty(T.QueryContext, path.substr(13));
        } else {
            Fail("unknown property " + path);
        }
    }

    void ReadContextProperty(TOldQueryContext& Q, const std::string& AName) {
        struct TFlag {
            const char* Name;
            bool TOldQueryContext::*Field;
        };
        // Boolean properties differ only in the member they set, so a new one needs just a row
        // here; other types have their own branches below.
        static const TFlag flags[] = {{"ShowAvg", &TOldQueryContext::ShowAvg},
                                      {"ShowSum", &TOldQueryContext::ShowSum},
                                      {"ShowAbs", &TOldQueryContext::ShowAbs},
                                      {"ShowPercent", &TOldQueryContext::ShowPercent},
                                      {"ShowBaseAbs", &TOldQueryContext::ShowBaseAbs},
                                      {"ShowBasePercent", &TOldQueryContext::ShowBasePercent},
                                      {"ShowCompareAbs", &TOldQueryContext::ShowCompareAbs},
                                      {"ShowComparePercent", &TOldQueryContext::ShowComparePercent},
                                      {"MutliSec", &TOldQueryContext::MutliSec}};
        for (const TFlag& f : flags)
            if (AName == f.Name) {
                Q.*f.Field = Boolean();
                return;
            }
        if (AName == "SortMode") {
            const std::string v = Ident();
            // Tested before the assignment, which would otherwise turn any unknown name into
            // stAscend.
            if (v != "stAscend" && v != "stDescend")
                Fail("unknown value " + v);
            Q.SortMode = v == "stDescend" ? TOldSortMode::stDescend : TOldSortMode::stAscend;
        } else if (AName == "RptType") {
            const std::string v = Ident();
            if (v != "rtMerge" && v != "rtParent")
                Fail("unknown value " + v);
            Q.RptType = v == "rtParent" ? TOldRptType::rtParent : TOldRptType::rtMerge;
        } else if (AName == "BaseYear") {
            Q.BaseYear = static_cast<int>(Integer());
        } else if (AName == "BaseQuarter") {
            Q.BaseQuarter = static_cast<int>(Integer());
        } else if (AName == "ZelmCode") {
            Q.ZelmCode = Text();
        } else if (AName == "YQTypes") {
            Collection([&](const std::string& AItem) {
                // As with the other collections, the empty name adds a blank pair, and Y and Q
                // then fill it in whichever order they are stored.
                if (AItem.empty())
                    return Q.YQTypes.push_back({0, 0}), void();
                if (AItem == "Y")
                    Q.YQTypes.back().Year = static_cast<std::uint16_t>(Integer());
                else if (AItem == "Q")
                    Q.YQTypes.back().Quarter = static_cast<std::uint16_t>(Integer());
                else
                    Fail("unknown property " + AItem);
            });
        } else {
            Fail("unknown property QueryContext." + AName);
        }
    }

    std::string_view FBytes;
    std::size_t FAt = 0;
};

// Gives the number that is appended to a function name to form its key. True counts as 1 and text
// is parsed, so "12" gives 12; null and text that does not parse give 0.
std::int64_t variantAsInteger(const TOldVariant& AValue) {
    if (const auto* i = std::get_if<std::int64_t>(&AValue))
        return *i;
    if (const auto* b = std::get_if<bool>(&AValue))
        return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&AValue))
        return platform::text::parseInt64(*s).value_or(0);
    return 0;
}

}  // namespace

const TOldParamInfo* TOldFuncInfo::FindParamInfo(std::string_view AParamName) const {
    // The first match wins, with ASCII case ignored. The pointer refers into ParamInfos and is
    // good only until that list changes.
    for (const TOldParamInfo& p : ParamInfos)
        if (platform::text::asciiEqualNoCase(p.Name, AParamName))
            return &p;
    return nullptr;
}

std::string TOldBGQItem::DisplayStr() const {
    if (IsEmpty)
        return {};
    // Indexed by the BGQ value, so the order must match the enumeration: value 1 with year 2000
    // gives "20000630". The mask keeps the index within the four entries.
    static const char* ends[] = {"0331", "0630", "0930", "1231"};
    return std::to_string(Year) + ends[static_cast<int>(BGQ) & 3];
}

std::unique_ptr<TOldTemplate> TOldTemplate::ReadTemplateBytes(std::string_view ABytes) {
    auto t = std::make_unique<TOldTemplate>();
    TOldTemplateReader(ABytes).ReadTemplate(*t);
    return t;
}

std::unique_ptr<TOldTemplate> TOldTemplate::ReadTemplate(const fs::path& AFileName) {
    std::error_code ec;
    // The error code form does not throw; a path that cannot be checked counts as absent and gives
    // the same exception.
    if (!fs::exists(AFileName, ec))
        throw Exception("文件" + AFileName.string() + "不存在，不能够恢复对象不能够!");
    // Binary mode keeps line-end translation from altering the stream's bytes.
    std::ifstream in(AFileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = ReadTemplateBytes(bytes);
    t->FileName = AFileName;
    return t;
}

// --- the function list ---------------------------------------------------------------

void TOldFuncMapping::LoadFromBytes(std::string_view AUtf16) {
    // Entries are added to those already held. Find returns the first match, so on a shared key
    // the earlier load wins.
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(AUtf16.data(), AUtf16.size(), pugi::parse_default, pugi::encoding_utf16_le);
    if (!r)
        throw EReadError(std::string("OldFuncList.xml: ") + r.description());
    const pugi::xml_node root = doc.child("RootGroup");
    if (!root)
        throw EReadError("OldFuncList.xml: no RootGroup");
    // Depth first without recursion, so a deep document cannot exhaust the stack.
    std::vector<pugi::xml_node> stack;
    // Children are pushed last to first, so they are popped, and entered in the list, in document
    // order.
    for (pugi::xml_node c = root.last_child(); c; c = c.previous_sibling())
        stack.push_back(c);
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        // A function index is keyed by its parent's name plus its own index, so index 3 under "F"
        // becomes "F3", the same form LoadFromTemplate builds from a parameter's value. Elements
        // with other names add no entry, but their children are still visited.
        const std::string_view name = n.name();
        if (name == "functionGroup")
            FEntries.emplace_back(n.attribute("DisplayName").as_string(), "");
        else if (name == "function")
            FEntries.emplace_back(n.attribute("name").as_string(), n.attribute("DisplayName").as_string());
        else if (name == "functionIndex")
            FEntries.emplace_back(
                std::string(n.parent().attribute("name").as_string()) + n.attribute("Index").as_string(),
                n.attribute("name").as_string());
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element)
                stack.push_back(c);
    }
}

// nullptr means the key is absent; a functionGroup's key is found and gives an empty string.
const std::string* TOldFuncMapping::Find(std::string_view AKey) const {
    for (const auto& [key, value] : FEntries)
        if (platform::text::asciiEqualNoCase(key, AKey))
            return &value;
    return nullptr;
}

TOldFuncMapping& OldFuncMappingList() {
    static TOldFuncMapping list;
    static const platform::ThreadAffinity thread;
    // The shared list has no lock; this check on each call guards it instead.
    thread.check();
    return list;
}

// --- the loader --------------------------------------------------------------------------

TZrTimeSeriesOldLoader::TZrTimeSeriesOldLoader() : Context(std::make_unique<TQueryContext>()) {}

void TZrTimeSeriesOldLoader::LoadFormFile(const fs::path& AFileName) {
    const std::unique_ptr<TOldTemplate> t = TOldTemplate::ReadTemplate(AFileName);
    LoadFromTemplate(*t);
}

void TZrTimeSeriesOldLoader::LoadFromTemplate(const TOldTemplate& T) {
    // Items and periods are emptied first, so a reused loader does not mix two templates in its
    // context. FoundList and MissingList are only added to.
    Context->ClearIndiactionItems();
    Context->ClearYQTypes();
    std::vector<std::string> wanted;
    auto lookUp = [&](const std::string& AKey) {
        const std::string* value = Mapping ? Mapping->Find(AKey) : nullptr;
        // An old name the list lacks is reported with the missing ones.
        if (value)
            wanted.push_back(*value);
        else
            MissingList.push_back(AKey);
    };
    for (const TOldFuncInfo& f : T.FuncInfos) {
        // A function with parameters gives one key for each: "F" with values 1 and 2 looks up "F1"
        // and "F2", and "F" itself is not looked up.
        if (f.ParamInfos.empty())
            lookUp(f.FuncName);
        else
            for (const TOldParamInfo& p : f.ParamInfos)
                lookUp(f.FuncName + std::to_string(variantAsInteger(p.Value)));
    }
    if (!wanted.empty() && KovraTree) {
        // The search skips node 0 and ends early once every wanted name is found. FoundList
        // therefore follows the tree's order, not the template's.
        for (std::size_t i = 1; i < KovraTree->Nodes.size() && !wanted.empty(); ++i) {
            const kovra::TKovraTreeNode* node = KovraTree->Nodes[i].get();
            const std::string name(platform::text::trim(kovra::TKovraUtil::GetNodeName(*KovraTree, node)));
            // One node satisfies one request: after the erase the loop must break. If a name is
            // wanted twice but the tree has a single node of that name, one request is found and
            // the other stays missing.
            for (std::size_t w = wanted.size(); w-- > 0;)
                if (wanted[w] == name) {
                    wanted.erase(wanted.begin() + static_cast<std::ptrdiff_t>(w));
                    FoundList.push_back(name + "=" + std::to_string(node->Id));
                    break;
                }
        }
    }
    // What is left was translated but has no matching node. MissingList can thus hold both old
    // keys, from lookUp, and translated names.
    MissingList.insert(MissingList.end(), wanted.begin(), wanted.end());

    const TOldQueryContext& o = T.QueryContext;
    TDisplayInfo& d = Context->DisplayInfo;
    // The display flags change names here, so check each pair when adding one: Abs feeds YOY,
    // CompareAbs feeds POP and BaseAbs feeds FBR, with the Percent flags going to the matching GU
    // members.
    d.ShowAvg = o.ShowAvg;
    d.ShowSum = o.ShowSum;
    d.ShowYOY = o.ShowAbs;
    d.ShowYOYGU = o.ShowPercent;
    d.ShowPOP = o.ShowCompareAbs;
    d.ShowPOPGU = o.ShowComparePercent;
    d.ShowFBR = o.ShowBaseAbs;
    d.ShowFBRGU = o.ShowBasePercent;
    d.BaseYear = o.BaseYear;
    d.BaseQuarter = o.BaseQuarter;
    Context->SetMultiSec(o.MutliSec);
    d.RptType = o.RptType == TOldRptType::rtParent ? TRptType::rtParent : TRptType::rtConsolidated;
    d.SortMode = o.SortMode == TOldSortMode::stDescend ? TSortMode::stDescend : TSortMode::stAscend;
    // Periods are handed over in the order the template lists them, after SortMode is set.
    for (const TYQType& p : o.YQTypes)
        Context->AddYQType(p.Year, p.Quarter);
}

}  // namespace timeseries
