#include "quotedata/uZrHQDictionaryImpl.h"

#include <functional>

#include "core/xml/XmlHelpers.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQUtils.h"

namespace fs = std::filesystem;

namespace quotedata {

TEvalorLib::TEvalorLib(const fs::path& AFolder) : FLib("Evalor.dll", AFolder) {
    cexp_create = FLib.function<decltype(cexp_create)>("cexp_create");
    cexp_free = FLib.function<decltype(cexp_free)>("cexp_free");
    cexp_parser = FLib.function<decltype(cexp_parser)>("cexp_parser");
    cexp_gencode = FLib.function<decltype(cexp_gencode)>("cexp_gencode");
    cexp_getvarcount = FLib.function<decltype(cexp_getvarcount)>("cexp_getvarcount");
    cexp_getvarname = FLib.function<decltype(cexp_getvarname)>("cexp_getvarname");
    cexp_setvar = FLib.function<decltype(cexp_setvar)>("cexp_setvar");
    cexp_exec = FLib.function<decltype(cexp_exec)>("cexp_exec");
    cexp_getvar = FLib.function<decltype(cexp_getvar)>("cexp_getvar");
}

TCHQExp::TCHQExp(std::shared_ptr<const TEvalorLib> ALib) : FLib(std::move(ALib)) {
    if (FLib)
        m_dwExp = FLib->cexp_create();
}

TCHQExp::~TCHQExp() {
    if (FLib && m_dwExp != 0)
        FLib->cexp_free(m_dwExp);
}

bool TCHQExp::ParserHQExp(const std::string& strExp) {
    m_dResult = 0;
    m_strExpression = strExp;
    if (!FLib)
        return false;
    const std::u16string text = platform::text::utf8ToUtf16(strExp);
    if (FLib->cexp_parser(m_dwExp, text.c_str()) == 0 || FLib->cexp_getvarcount(m_dwExp) == 0)
        return false;
    FLib->cexp_gencode(m_dwExp);
    m_strResult = GetVarName(0);
    return true;
}

std::int32_t TCHQExp::GetVarCount() const { return FLib ? FLib->cexp_getvarcount(m_dwExp) : 0; }

std::string TCHQExp::GetVarName(std::int32_t I) const {
    const char16_t* name = FLib ? FLib->cexp_getvarname(m_dwExp, I) : nullptr;
    return name ? platform::text::utf16ToUtf8(name) : std::string();
}

void TCHQExp::SetVariable(std::int32_t AIndex, double dVal) {
    if (FLib)
        FLib->cexp_setvar(m_dwExp, AIndex, dVal);
}

bool TCHQExp::Exec() {
    if (!FLib || FLib->cexp_exec(m_dwExp) != 0)
        return false;
    m_dResult = FLib->cexp_getvar(m_dwExp, 0);
    return true;
}

void TZrHQDictionaryItem::SetExpression(TZrHQDictionaryImpl& ADictionary, const std::string& Value) {
    FExpression = Value;
    if (FExp)
        return;
    FExp = ADictionary.GetOrCreateExpressionObj(Value);
    if (FExp)
        FIsValid = true;
}

TZrHQDictionaryImpl::TZrHQDictionaryImpl(const fs::path& AFile, std::shared_ptr<const TEvalorLib> AEvalor,
                                         IQuoteMessageBox* ABox)
    : FEvalor(std::move(AEvalor)) {
    Load(AFile, ABox);
}

TZrHQDictionaryImpl::~TZrHQDictionaryImpl() = default;

void TZrHQDictionaryImpl::Load(const fs::path& AFile, IQuoteMessageBox* ABox) {
    FThread.check();
    pugi::xml_document doc;
    const TXmlLoad load = LoadQuoteXml(AFile, doc, "quote field dictionary");
    if (load == TXmlLoad::Broken && ABox)
        ABox->ShowMessageBox("读取 HQDictionary.xml 错误!", "发生错误", TMsgIcon::Error, TMsgButtons::Ok);
    if (load != TXmlLoad::Loaded)
        return;
    std::size_t count = 0;
    ForEachElement(doc.document_element(), [&](pugi::xml_node) { ++count; });
    FItemArray.assign(count + 1, nullptr);
    ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
        const std::string idText = core::GetXMLDOMAttrText(n, "id");
        const std::string name = core::GetXMLDOMAttrText(n, "name");
        if (idText.empty() || name.empty())
            return;
        const std::int32_t id = platform::text::parseInt32(idText).value_or(0);
        if (id < 0 || id > kMaxFieldId) {
            LogQuoteError("quote field dictionary: field \"" + name + "\" skipped, its id " + idText +
                          " is out of range");
            return;
        }
        auto item = std::make_unique<TZrHQDictionaryItem>();
        item->FID = id;
        item->FName = name;
        item->FCName = core::GetXMLDOMAttrText(n, "cname");
        item->FCaption = core::GetXMLDOMAttrText(n, "caption");
        item->FType = StringTypeToDWordType(core::GetXMLDOMAttrText(n, "type"));
        FMaxIndex = std::max(FMaxIndex, id);
        if (static_cast<std::size_t>(id) >= FItemArray.size())
            FItemArray.resize(static_cast<std::size_t>(id) + 1, nullptr);
        // A later element of the same id takes its place in the array; both
        // keep their names.
        FItemArray[static_cast<std::size_t>(id)] = item.get();
        FList.emplace(item->FName, item.get());
        FItems.push_back(std::move(item));
    });
}

const TZrHQDictionaryItem* TZrHQDictionaryImpl::FindByName(std::string_view AName) const {
    FThread.check();
    auto it = FList.find(AName);
    return it == FList.end() ? nullptr : it->second;
}

std::int32_t TZrHQDictionaryImpl::GetIDByName(std::string_view AName) const {
    FThread.check();
    const TZrHQDictionaryItem* item = FindByName(AName);
    return item ? item->FID : 0;
}

const TZrHQDictionaryItem* TZrHQDictionaryImpl::GetDictionaryItem(std::int32_t AID) const {
    FThread.check();
    if (AID < 0 || static_cast<std::size_t>(AID) >= FItemArray.size())
        return nullptr;
    return FItemArray[static_cast<std::size_t>(AID)];
}

std::string TZrHQDictionaryImpl::GetNameByID(std::int32_t AID) const {
    FThread.check();
    const TZrHQDictionaryItem* item = GetDictionaryItem(AID);
    return item ? item->FCName : std::string();
}

std::uint32_t TZrHQDictionaryImpl::GetTypeByID(std::int32_t AID) const {
    FThread.check();
    const TZrHQDictionaryItem* item = GetDictionaryItem(AID);
    return item ? item->FType : 0;
}

std::uint32_t TZrHQDictionaryImpl::StringTypeToDWordType(std::string_view AStr) {
    return platform::text::asciiEqualNoCase(AStr, "string") ? 2 : 1;
}

TCHQExp* TZrHQDictionaryImpl::GetOrCreateExpressionObj(const std::string& AExpression) {
    FThread.check();
    if (auto it = m_lstExpPool.find(AExpression); it != m_lstExpPool.end())
        return it->second.get();
    auto exp = std::make_unique<TCHQExp>(FEvalor);
    if (!exp->ParserHQExp(AExpression))
        return nullptr;
    TCHQExp* raw = exp.get();
    m_lstExpPool.emplace(AExpression, std::move(exp));
    return raw;
}

TZrHQExpressionsImpl::TZrHQExpressionsImpl(const fs::path& AFile, TZrHQDictionaryImpl& ADictionary)
    : FDictionary(ADictionary) {
    pugi::xml_document doc;
    if (LoadQuoteXml(AFile, doc, "quote expressions") != TXmlLoad::Loaded)
        return;
    ForEachElement(doc.document_element(), [&](pugi::xml_node n) {
        const std::string name = core::GetXMLDOMAttrText(n, "name");
        const std::string markets = core::GetXMLDOMAttrText(n, "market");
        if (name.empty() || markets.empty())
            return;
        const std::string caption = core::GetXMLDOMAttrText(n, "caption");
        const std::string text(platform::text::trim(n.child_value()));
        for (const std::string& market : SplitString(markets, ',')) {
            if (market.empty())
                continue;
            TExpressionList& list = FSecTypeList[market];
            if (list.count(name))
                continue;  // a second expression of that name in the market
            auto item = std::make_unique<TZrHQExpDictionaryItem>();
            item->FName = name;
            item->FCaption = caption;
            item->SetExpression(FDictionary, text);
            list.emplace(name, std::move(item));
        }
    });
    for (auto& [market, list] : FSecTypeList)
        ResolveDependencies(market, list);
    for (auto& [market, list] : FSecTypeList)
        for (auto& [name, item] : list)
            item->FExpression.clear();
}

void TZrHQExpressionsImpl::ResolveDependencies(const std::string& AMarket, TExpressionList& AList) {
    FThread.check();
    enum class TState { Open, Busy, Done };
    std::map<const TZrHQExpDictionaryItem*, TState> state;
    std::vector<TZrHQExpDictionaryItem*> path;  // the items being resolved, outermost first
    std::function<void(TZrHQExpDictionaryItem&)> resolve = [&](TZrHQExpDictionaryItem& AItem) {
        state[&AItem] = TState::Busy;
        path.push_back(&AItem);
        const std::int32_t count = AItem.FExp ? AItem.FExp->GetVarCount() : 0;
        for (std::int32_t i = 1; i < count; ++i) {
            const std::string var = AItem.FExp->GetVarName(i);
            if (const TZrHQDictionaryItem* field = FDictionary.FindByName(var)) {
                AItem.m_aDataList.push_back(field->FID);
                continue;
            }
            auto found = AList.find(var);
            if (found == AList.end())
                continue;  // neither a field nor an expression of this market
            TZrHQExpDictionaryItem& other = *found->second;
            const TState s = state[&other];
            if (s == TState::Busy) {
                // A cycle: every expression on it is not valid, and none is
                // entered again.
                std::string chain;
                auto at = std::find(path.begin(), path.end(), &other);
                for (auto p = at; p != path.end(); ++p) {
                    (*p)->FIsValid = false;
                    (*p)->FValue = 0;
                    chain += (*p)->FName + " -> ";
                }
                LogQuoteError("quote expressions of market " + AMarket + " refer to each other in a cycle: " + chain +
                              other.FName);
                continue;
            }
            if (s == TState::Open)
                resolve(other);
            AItem.m_aDataList.insert(AItem.m_aDataList.end(), other.m_aDataList.begin(), other.m_aDataList.end());
        }
        path.pop_back();
        state[&AItem] = TState::Done;
    };
    for (auto& [name, item] : AList)
        if (state[item.get()] == TState::Open)
            resolve(*item);
}

const TZrHQExpressionsImpl::TExpressionList* TZrHQExpressionsImpl::GetMarketExpressions(
    std::string_view AMarket) const {
    FThread.check();
    auto it = FSecTypeList.find(AMarket);
    return it == FSecTypeList.end() ? nullptr : &it->second;
}

TZrHQExpDictionaryItem* TZrHQExpressionsImpl::GetExpItemByMarket(std::string_view strMarket,
                                                                 std::string_view strExpName) const {
    FThread.check();
    const TExpressionList* list = GetMarketExpressions(strMarket);
    if (!list)
        return nullptr;
    auto it = list->find(strExpName);
    return it == list->end() ? nullptr : it->second.get();
}

fs::path HQDictionaryFile() { return tools::ResolveEtcFile("HQ/HQDictionary.xml"); }
fs::path HQExpressionsFile() { return tools::ResolveEtcFile("HQ/HQExpressions.xml"); }

}  // namespace quotedata
