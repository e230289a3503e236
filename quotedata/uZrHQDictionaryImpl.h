#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dynlib/DynLib.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/QuoteDataText.h"

// The quote field dictionary (field id <-> name, Chinese name, caption and
// value type, from "HQ/HQDictionary.xml") and the expression table (per
// market, named expressions over dictionary fields and other expressions of
// that market, from "HQ/HQExpressions.xml", compiled by libEvalor.so). The
// quotes add-in owns one of each for the life of the program. Main thread
// only.
namespace quotedata {

// The exported functions of the expression library, loaded once and shared
// by the compiled expressions.
class TEvalorLib {
public:
    // Loads "Evalor.dll" (libEvalor.so) from the folder, the program's own
    // when empty; throws platform::DynLibError.
    explicit TEvalorLib(const std::filesystem::path& AFolder = {});

    std::intptr_t (*cexp_create)();
    void (*cexp_free)(std::intptr_t);
    std::int32_t (*cexp_parser)(std::intptr_t, const char16_t*);
    std::int32_t (*cexp_gencode)(std::intptr_t);
    std::int32_t (*cexp_getvarcount)(std::intptr_t);
    const char16_t* (*cexp_getvarname)(std::intptr_t, std::int32_t);
    void (*cexp_setvar)(std::intptr_t, std::int32_t, double);
    std::int32_t (*cexp_exec)(std::intptr_t);
    double (*cexp_getvar)(std::intptr_t, std::int32_t);

private:
    platform::DynLib FLib;
};

// One compiled expression: variable 0 is the result, the others are inputs.
class TCHQExp {
public:
    explicit TCHQExp(std::shared_ptr<const TEvalorLib> ALib);
    ~TCHQExp();
    TCHQExp(const TCHQExp&) = delete;
    TCHQExp& operator=(const TCHQExp&) = delete;

    // Parses and compiles the text; false when it does not parse or has no
    // variables.
    bool ParserHQExp(const std::string& strExp);
    std::int32_t GetVarCount() const;
    std::string GetVarName(std::int32_t I) const;
    void SetVariable(std::int32_t AIndex, double dVal);
    // Runs the expression: true, with the result in m_dResult, or false when
    // the run failed (a division by zero, say).
    bool Exec();

    std::intptr_t m_dwExp = 0;
    std::string m_strExpression;
    std::string m_strResult;
    double m_dResult = 0;

private:
    std::shared_ptr<const TEvalorLib> FLib;
};

class TZrHQDictionaryImpl;

struct TZrHQDictionaryItem {
    virtual ~TZrHQDictionaryItem() = default;
    // Stores the text; an item without a compiled expression takes the
    // dictionary's pooled one and is valid when there is one.
    void SetExpression(TZrHQDictionaryImpl& ADictionary, const std::string& Value);

    std::int32_t FID = 0;
    std::string FName;
    std::string FCName;
    std::string FCaption;
    double FValue = 0;
    std::uint32_t FType = 0;  // 1 double, 2 string
    TCHQExp* FExp = nullptr;  // pooled by the dictionary
    std::string FExpression;
    bool FIsValid = false;
};

struct TZrHQExpDictionaryItem : TZrHQDictionaryItem {
    // The dictionary ids the expression depends on, directly or through other
    // expressions of its market (ids may repeat).
    std::vector<std::int32_t> m_aDataList;
};

class TZrHQDictionaryImpl {
public:
    // Ids above this are skipped (and logged): an id sizes the id array.
    static constexpr std::int32_t kMaxFieldId = 65535;

    // Reads the file: a missing one gives an empty dictionary; one that does
    // not load shows the error box once and gives an empty dictionary. Without
    // AEvalor no expression compiles.
    TZrHQDictionaryImpl(const std::filesystem::path& AFile, std::shared_ptr<const TEvalorLib> AEvalor,
                        IQuoteMessageBox* ABox);
    TZrHQDictionaryImpl(const TZrHQDictionaryImpl&) = delete;
    TZrHQDictionaryImpl& operator=(const TZrHQDictionaryImpl&) = delete;
    ~TZrHQDictionaryImpl();

    // The id of the field of that name, ignoring letter case; 0 when none.
    std::int32_t GetIDByName(std::string_view AName) const;
    // The Chinese name; empty for an id beyond the array or unused.
    std::string GetNameByID(std::int32_t AID) const;
    const TZrHQDictionaryItem* GetDictionaryItem(std::int32_t AID) const;
    // 0 when there is no item.
    std::uint32_t GetTypeByID(std::int32_t AID) const;
    std::int32_t GetLength() const {
        FThread.check();
        return FMaxIndex + 1;
    }
    std::int32_t GetMaxIndex() const {
        FThread.check();
        return FMaxIndex;
    }
    // "double" 1, "string" 2, any other text 1.
    static std::uint32_t StringTypeToDWordType(std::string_view AStr);
    // The pooled compiled expression of the text, compiled and pooled on first
    // use; null when it does not compile (nothing is pooled then).
    TCHQExp* GetOrCreateExpressionObj(const std::string& AExpression);
    // The item of the field name (id 0 included); null when none.
    const TZrHQDictionaryItem* FindByName(std::string_view AName) const;
    const std::shared_ptr<const TEvalorLib>& Evalor() const {
        FThread.check();
        return FEvalor;
    }

private:
    void Load(const std::filesystem::path& AFile, IQuoteMessageBox* ABox);

    std::vector<std::unique_ptr<TZrHQDictionaryItem>> FItems;  // every item read, in file order
    std::multimap<std::string, TZrHQDictionaryItem*, TNoCaseLess> FList;
    std::vector<TZrHQDictionaryItem*> FItemArray;  // index = id
    std::int32_t FMaxIndex = 0;
    std::map<std::string, std::unique_ptr<TCHQExp>> m_lstExpPool;
    std::shared_ptr<const TEvalorLib> FEvalor;
    platform::ThreadAffinity FThread;
};

class TZrHQExpressionsImpl {
public:
    using TExpressionList = std::map<std::string, std::unique_ptr<TZrHQExpDictionaryItem>, TNoCaseLess>;

    // Reads the file (a missing one gives an empty table), compiles each
    // expression through the dictionary's pool and resolves the fields each
    // depends on. Expressions that refer to each other in a cycle are marked
    // not valid (value 0) and logged.
    TZrHQExpressionsImpl(const std::filesystem::path& AFile, TZrHQDictionaryImpl& ADictionary);

    const TExpressionList* GetMarketExpressions(std::string_view AMarket) const;
    TZrHQExpDictionaryItem* GetExpItemByMarket(std::string_view strMarket, std::string_view strExpName) const;

private:
    void ResolveDependencies(const std::string& AMarket, TExpressionList& AList);

    TZrHQDictionaryImpl& FDictionary;
    std::map<std::string, TExpressionList, TNoCaseLess> FSecTypeList;
    platform::ThreadAffinity FThread;
};

// The installation's dictionary and expression files (the user's copy first).
std::filesystem::path HQDictionaryFile();
std::filesystem::path HQExpressionsFile();

}  // namespace quotedata
