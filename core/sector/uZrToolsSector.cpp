#include "core/sector/uZrToolsSector.h"

#include <algorithm>
#include <initializer_list>

#include "platform/text/Text.h"

using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;
using platform::text::utf16Length;
using platform::text::utf16ToUtf8;
using platform::text::utf8ToUtf16;

using core::SectorCategoryBit;
using core::StockTypeOf;
using core::TZrSectorListTarget;
using core::TZrSectorTreeTarget;

namespace {

bool contains(const std::string& s, std::string_view what) { return s.find(what) != std::string::npos; }

bool containsAny(const std::string& s, std::initializer_list<std::string_view> whats) {
    return std::any_of(whats.begin(), whats.end(), [&](std::string_view w) { return contains(s, w); });
}

bool equalsAnyNoCase(const std::string& s, std::initializer_list<std::string_view> whats) {
    return std::any_of(whats.begin(), whats.end(), [&](std::string_view w) { return asciiEqualNoCase(s, w); });
}

std::string trim(std::string_view s) { return std::string(platform::text::trimControlsAndBlanks(s)); }

constexpr std::string_view kFutures[] = {"铜",           "铝",           "锌",      "天然橡胶", "燃料油",
                                         "黄豆一号",     "黄豆二号",     "豆粕",    "玉米",     "硬冬白小麦",
                                         "优质强筋小麦", "一号棉花",     "LME金属", "国际原油", "白砂糖",
                                         "豆油",         "精对苯二甲酸", "菜籽油",  "棕榈油"};

bool isFutures(const std::string& name, bool nimra) {
    for (std::string_view f : kFutures) {
        if (nimra && (f == "LME金属" || f == "国际原油"))
            continue;
        if (asciiEqualNoCase(name, f))
            return true;
    }
    return false;
}

// Scans the known members of a sector until `decide` says yes.
bool anyMember(IZrCache* cache, const std::string& name, const std::function<bool(IZrSecurity*)>& decide) {
    if (!cache)
        return false;
    ZrPtr<IZrSector> sector = cache->GetSector(name);
    if (!sector)
        return false;
    for (const std::string& code : sector->GetElementAll()) {
        ZrPtr<IZrSecurity> sec = cache->GetSecurity(code);
        if (sec && decide(sec.get()))
            return true;
    }
    return false;
}

void addSubSectorTrees(IZrSector* root, TZrSectorTreeTarget& nodes, const TZrAddSectorNodeEvent& ev) {
    if (!root)
        return;
    for (std::int32_t i = 0; i < root->GetSubSectorTotal(); ++i)
        TZrSectorTools::FillSectorTree(root->GetSubSector(i).get(), nullptr, nodes, true, ev);
}

}  // namespace

std::string core::StockTypeOf(IZrSecurity* ASecurity) { return ASecurity ? ASecurity->GetStockType() : std::string(); }

// --- lists and trees ------------------------------------------------------------

void TZrSectorTools::FillMembers(IZrCache* ACache, IZrSector* ASector, TZrSectorListTarget& AListBox) {
    if (!ACache || !ASector)
        return;
    for (const std::string& code : ASector->GetElementAll())
        if (ZrPtr<IZrSecurity> sec = ACache->GetSecurity(code))
            AListBox.AddItem(sec->GetZelmCode() + "[" + sec->GetStockName() + "]", sec.get());
}

void TZrSectorTools::FillSectorTree(IZrSector* ASector, TZrSectorTreeTarget::Node AParent, TZrSectorTreeTarget& ANodes,
                                    bool IsFillRootSector, const TZrAddSectorNodeEvent& AAddSectorNodeEvent) {
    if (!ASector)
        return;
    TZrSectorTreeTarget::Node under = AParent;
    if (IsFillRootSector) {
        under = ANodes.AddChild(AParent, ASector->GetSectorName());
        if (AAddSectorNodeEvent)
            AAddSectorNodeEvent(under, ASector);
    }
    for (std::int32_t i = 0; i < ASector->GetSubSectorTotal(); ++i)
        FillSectorTree(ASector->GetSubSector(i).get(), under, ANodes, true, AAddSectorNodeEvent);
}

void TZrSectorTools::FillUserSectorTree(IZrSector* AUserRootSector, TZrSectorTreeTarget& ANodes,
                                        const TZrAddSectorNodeEvent& AAddSectorNodeEvent) {
    ANodes.Clear();
    addSubSectorTrees(AUserRootSector, ANodes, AAddSectorNodeEvent);
}

void TZrSectorTools::FillSystemSectorTree(IZrSector* ASysSectorRoot, TZrSectorTreeTarget& ANodes,
                                          const TZrAddSectorNodeEvent& AAddSectorNodeEvent) {
    ANodes.Clear();
    addSubSectorTrees(ASysSectorRoot, ANodes, AAddSectorNodeEvent);
}

void TZrSectorTools::FillSystemSectorTree(IZrCache* ACache, TZrSectorTreeTarget& ANodes,
                                          TZrBaseSectorCategorySet ACategorySet, bool IsFillRootSector,
                                          const TZrAddSectorNodeEvent& AAddSectorNodeEvent) {
    ANodes.Clear();
    if (!ACache)
        return;
    auto has = [&](TZrBaseSectorCategory c) { return (ACategorySet & SectorCategoryBit(c)) != 0; };
    auto fill = [&](const char* name) -> bool {
        ZrPtr<IZrSector> s = ACache->GetSector(name);
        if (s)
            FillSectorTree(s.get(), nullptr, ANodes, IsFillRootSector, AAddSectorNodeEvent);
        return static_cast<bool>(s);
    };
    if (has(bscEquity) && !fill("股票"))
        fill("沪深股票");
    if (has(bscFund) && !fill("基金")) {
        fill("开放式基金");
        fill("封闭式基金");
    }
    if (has(bscFundNetValue))
        fill("基金净值");
    if (has(bscBond))
        fill("债券");
    if (has(bscIndex))
        fill("指数");
    if (has(bscInterest))
        fill("利率");
    if (has(bscOther)) {
        fill("中国概念股");
        fill("商品与期货");
        fill("外汇");
    }
    if (has(bscHongKong) && !fill("港股"))
        fill("香港股票");
    if (has(bscTW))
        fill("台湾股票");
    if (has(bscWarrant))
        fill("权证");
    if (has(bscUserDefined))
        addSubSectorTrees(ACache->GetUserSectorRoot().get(), ANodes, AAddSectorNodeEvent);
}

// --- by name --------------------------------------------------------------------

bool TZrSectorTools::IsFxSector(const std::string& n) {
    return equalsAnyNoCase(n, {"中国外汇", "外汇交易中心", "人民币外汇牌价"});
}
bool TZrSectorTools::IsFuturesSector(const std::string& n) { return isFutures(n, false); }
bool TZrSectorTools::IsNimraFuturesSector(const std::string& n) { return isFutures(n, true); }
bool TZrSectorTools::IsGoldSector(const std::string& n) { return containsAny(n, {"贵金属", "上海黄金"}); }
bool TZrSectorTools::IsNimraGoldSector(const std::string& n) { return IsGoldSector(n); }
bool TZrSectorTools::IsIndexSector(const std::string& n) { return n == "指数"; }
bool TZrSectorTools::IsConvertibleBondSector(const std::string& n) { return contains(n, "可转债"); }
bool TZrSectorTools::IsInterbankSector(const std::string& n) {
    return containsAny(n, {"银行间", "金融债", "短期融资券", "证券化资产", "央行票据"});
}
bool TZrSectorTools::IsOpenFundSector(const std::string& n) { return containsAny(n, {"净值", "开放式基金"}); }
bool TZrSectorTools::IsOverseaSector(const std::string& n) { return containsAny(n, {"NASDAQ", "NYSE", "新加坡"}); }
bool TZrSectorTools::IsStaticIndexSector(const std::string& n) {
    return containsAny(n, {"海外市场股票指数", "港澳台股票指数", "道琼斯", "CRB", "其他行业指数", "重点行业指数"});
}
bool TZrSectorTools::IsSWIndexSector(const std::string& n) { return containsAny(n, {"申银万国", "申万"}); }
bool TZrSectorTools::SectorContainsWarrant(const std::string& n) { return contains(n, "权证"); }
bool TZrSectorTools::IsNimraIndexFuturesSector(const std::string& n) { return contains(n, "沪深300仿真"); }
bool TZrSectorTools::IsSectorNameValid(const std::string& n) {
    return n.find_first_of("*&:>?%'\"/\\") == std::string::npos;
}

// --- by members -----------------------------------------------------------------

bool TZrSectorTools::IsNimraFxSector(IZrCache* c, const std::string& n) {
    return anyMember(c, n, [](IZrSecurity* s) { return asciiEqualNoCase(StockTypeOf(s), "FX"); });
}
bool TZrSectorTools::SectorContainsBStocks(IZrCache* c, const std::string& n) {
    return anyMember(c, n, [](IZrSecurity* s) { return StockTypeOf(s) == "B"; });
}
bool TZrSectorTools::IsWarrantSector(IZrCache* c, const std::string& n) {
    return contains(n, "权证") && anyMember(c, n, [](IZrSecurity* s) { return StockTypeOf(s) == "QZ"; });
}
bool TZrSectorTools::IsHKWarrantSector(IZrCache* c, const std::string& n) {
    return anyMember(c, n, [](IZrSecurity* s) {
        return contains(s->GetZelmCode(), ".HK") && asciiEqualNoCase(StockTypeOf(s), "XW");
    });
}
bool TZrSectorTools::IsHKSector(IZrCache* c, const std::string& n) {
    if (containsAny(n, {"港股", "H股", "红筹股", "创业板", "HK"}))
        return true;
    return anyMember(c, n, [](IZrSecurity* s) {
        return contains(s->GetZelmCode(), ".HK") && asciiEqualNoCase(StockTypeOf(s), "X");
    });
}
bool TZrSectorTools::IsHKMixedSector(IZrCache* c, const std::string& n) {
    if (containsAny(n, {"H股", "红筹股", "创业板", "HK"}) || !c)
        return false;
    ZrPtr<IZrSector> sector = c->GetSector(n);
    if (!sector)
        return false;
    bool hk = false, other = false;
    for (const std::string& code : sector->GetElementAll()) {
        (contains(code, ".HK") ? hk : other) = true;
        if (hk && other)
            return true;
    }
    return false;
}
bool TZrSectorTools::IsNimraHQSector(IZrCache* c, const std::string& n) {
    return IsNimraFxSector(c, n) || IsNimraFuturesSector(n) || IsNimraGoldSector(n) || IsNimraIndexFuturesSector(n);
}

// --- categories -----------------------------------------------------------------

TZrBaseSectorCategory TZrSectorTools::GetSectorCatetoryFromBaseSecurity(IZrSecurity* ASec) {
    if (!ASec)
        return bscOther;
    std::string t = StockTypeOf(ASec);
    if (t == "A" || t == "B" || t == "QZ")
        return bscEquity;
    if (t == "DQ" || t == "Q" || t == "Z" || t == "F" || t == "P")
        return bscBond;
    if (t == "K")
        return bscOther;
    if (t == "J") {
        std::string code = ASec->GetZelmCode();
        return contains(code, ".OF") || contains(code, "NV.") ? bscFundNetValue : bscFund;
    }
    if (t == "S")
        return bscIndex;
    if (t == "IR")
        return bscInterest;
    return bscOther;
}

TZrBaseSectorCategory TZrSectorTools::GetSectorCategory(IZrCache* ACache, const std::string& n) {
    if (!ACache)
        return bscOther;
    ZrPtr<IZrSector> sector = ACache->GetSector(n);
    if (!sector)
        return bscOther;
    if (IsNimraFuturesSector(n))
        return bscNimraFutures;
    if (IsNimraFxSector(ACache, n))
        return bscNimraFx;
    if (IsNimraGoldSector(n))
        return bscNimraGold;
    if (IsNimraIndexFuturesSector(n))
        return bscNimraIndexFutures;
    if (contains(n, "三板"))
        return bscOTC;
    if (IsOverseaSector(n) || IsFxSector(n) || IsFuturesSector(n))
        return bscStaticStock;
    if (IsInterbankSector(n))
        return bscBond;
    if (IsConvertibleBondSector(n))
        return bscConvertibleBond;
    if (IsWarrantSector(ACache, n))
        return bscWarrant;
    if (IsHKSector(ACache, n))
        return bscHongKong;
    if (IsHKWarrantSector(ACache, n))
        return bscHongKongWarrant;
    if (sector->GetIsReadOnly() && sector->GetLevel() < 3)
        return bscOther;
    TStringList members = sector->GetElementAll();
    if (members.empty())
        return bscOther;
    ZrPtr<IZrSecurity> first = ACache->GetSecurity(members.front());
    return first ? GetSectorCatetoryFromBaseSecurity(first.get()) : bscOther;
}

std::string TZrSectorTools::GetSectorCategoryString(IZrCache* ACache, const std::string& n) {
    if (IsInterbankSector(n))
        return "ib";
    if (IsConvertibleBondSector(n))
        return "cb";
    if (IsStaticIndexSector(n))
        return "si";
    switch (GetSectorCategory(ACache, n)) {
        case bscEquity:
            return SectorContainsBStocks(ACache, n) ? "eb" : "eq";
        case bscFund:
            return "fd";
        case bscFundNetValue:
            return "nv";
        case bscBond:
            return "bd";
        case bscHongKong:
            return "hk";
        case bscIndex:
            return "ix";
        case bscInterest:
            return "ir";
        case bscOTC:
            return "ot";
        case bscFutures:
            return "ft";
        case bscStaticStock:
            return "ss";
        case bscConvertibleBond:
            return "cb";
        case bscWarrant:
            return "wr";
        case bscHongKongWarrant:
            return "hw";
        default:
            return "00";
    }
}

std::string TZrSectorTools::GetCorrectSectorFileName(const std::string& ASectorName) {
    std::string r;
    for (char c : ASectorName) {
        if (c == '*')
            r += "＊";
        else
            r += c;
    }
    return r;
}

// --- codes from free text ---------------------------------------------------------

TStringList TZrSectorTools::SplitSecurityTokens(const std::string& ALine) {
    std::u16string s = utf8ToUtf16(asciiUpper(trim(ALine)));
    static const std::u16string kBlanked = u"!\"#(),/:;<=>?[]{|}~";
    for (char16_t& c : s) {
        if (c == u'（' || c == u'）' || c == u'，' || c == u'、' || c == u'\u3000' || (c >= 1 && c <= 28) ||
            kBlanked.find(c) != std::u16string::npos)
            c = u' ';
    }
    TStringList out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(u' ', start);
        if (end == std::u16string::npos)
            end = s.size();
        std::string piece = trim(utf16ToUtf8(s.substr(start, end - start)));
        if (!piece.empty())
            out.push_back(piece);
        start = end + 1;
    }
    return out;
}

ZrPtr<IZrSecurity> TZrSectorTools::FindSecurityByCodeToken(IZrCache* ACache, const std::string& AToken) {
    if (!ACache)
        return nullptr;
    if (auto s = ACache->GetSecurity(AToken))
        return s;
    if (utf16Length(AToken) == 4)
        return ACache->GetSecurity(AToken + ".HK");
    for (const char* suffix : {".SZ", ".SH", ".OF"})
        if (auto s = ACache->GetSecurity(AToken + suffix))
            return s;
    return nullptr;
}

std::string TZrSectorTools::NormalizeSecurityName(const std::string& AToken) {
    std::u16string s = utf8ToUtf16(trim(AToken));
    if (s.size() >= 4) {
        if (s.front() == u'G' || s.front() == u'g')
            s.front() = u'Ｇ';
        char16_t& last = s.back();
        bool letter = (last >= u'A' && last <= u'Z') || (last >= u'a' && last <= u'z');
        if (letter && s.find(u"ST") == std::u16string::npos) {
            char16_t upper = (last >= u'a') ? static_cast<char16_t>(last - 32) : last;
            last = static_cast<char16_t>(0xFF21 + (upper - u'A'));
        }
    }
    return utf16ToUtf8(s);
}

std::optional<TStringList> TZrSectorTools::GetSecurityIdListFromSource(IZrCache* ACache, const TStringList* AStrings) {
    if (!AStrings)
        return std::nullopt;
    TStringList result;
    for (const std::string& line : *AStrings) {
        for (const std::string& token : SplitSecurityTokens(line)) {
            ZrPtr<IZrSecurity> sec = FindSecurityByCodeToken(ACache, token);
            if (!sec && ACache)
                sec = ACache->FindSecurity(NormalizeSecurityName(token));
            if (!sec)
                continue;
            std::string code = sec->GetZelmCode();
            bool known = std::any_of(result.begin(), result.end(),
                                     [&](const std::string& c) { return asciiEqualNoCase(c, code); });
            if (!known)
                result.push_back(code);
        }
    }
    return result;
}
