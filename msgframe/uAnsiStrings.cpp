#include "msgframe/uAnsiStrings.h"

#include "platform/algo/QuickSort.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "msgframe/MemoryStream.h"
#include "platform/text/Text.h"

namespace msgframe {
namespace {

const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SDuplicateString = "String list does not allow duplicates";
const char* const SSortedListError = "Operation not allowed on sorted list";

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// --- TAnsiStrings -----------------------------------------------------------

void TAnsiStrings::Error(const char* Msg, int Data) {
    char text[96];
    std::snprintf(text, sizeof text, Msg, Data);
    throw EStringListError(text);
}

void TAnsiStrings::Assign(const TAnsiStrings& Source) {
    if (&Source == this)
        return;
    BeginUpdate();
    try {
        Clear();
        FDefined = Source.FDefined;
        FNameValueSeparator = Source.FNameValueSeparator;
        FQuoteChar = Source.FQuoteChar;
        FDelimiter = Source.FDelimiter;
        AddStrings(Source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TAnsiStrings::GetCapacity() const { return GetCount(); }

void* TAnsiStrings::GetObject(int) const { return nullptr; }

std::string TAnsiStrings::GetTextStr() const {
    std::string result;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        result += "\r\n";
    }
    return result;
}

void TAnsiStrings::Put(int Index, const std::string& S) {
    void* object = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, object);
}

void TAnsiStrings::PutObject(int, void*) {}

void TAnsiStrings::SetCapacity(int) {}

void TAnsiStrings::SetTextStr(std::string_view Value) {
    const std::vector<std::string> lines = platform::text::splitLines(platform::text::untilNul(Value));
    BeginUpdate();
    try {
        Clear();
        for (const std::string& line : lines)
            Add(line);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStrings::SetUpdateState(bool) {}

int TAnsiStrings::CompareStrings(std::string_view S1, std::string_view S2) const {
    return sign(platform::text::asciiCompareNoCase(S1, S2));
}

int TAnsiStrings::Add(const std::string& S) {
    const int result = GetCount();
    Insert(result, S);
    return result;
}

int TAnsiStrings::AddObject(const std::string& S, void* AObject) {
    const int result = Add(S);
    PutObject(result, AObject);
    return result;
}

void TAnsiStrings::AddStrings(const TAnsiStrings& Strings) {
    // A copy first, so that adding a list to itself doubles it once.
    const int count = Strings.GetCount();
    std::vector<std::pair<std::string, void*>> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        items.emplace_back(Strings.Get(i), Strings.GetObject(i));
    BeginUpdate();
    try {
        for (auto& [s, object] : items)
            AddObject(s, object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStrings::Exchange(int Index1, int Index2) {
    BeginUpdate();
    try {
        void* tempObject = GetObject(Index1);
        std::string tempString = Get(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, tempString);
        PutObject(Index2, tempObject);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::unique_ptr<char[]> TAnsiStrings::GetText() const {
    const std::string text = GetTextStr();
    auto result = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(result.get(), text.c_str(), text.size() + 1);
    return result;
}

int TAnsiStrings::IndexOf(std::string_view S) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TAnsiStrings::IndexOfName(std::string_view Name) const {
    const char separator = NameValueSeparator();
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const std::string s = Get(i);
        const std::size_t p = s.find(separator);
        if (p != std::string::npos && CompareStrings(std::string_view(s).substr(0, p), Name) == 0)
            return i;
    }
    return -1;
}

int TAnsiStrings::IndexOfObject(const void* AObject) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

void TAnsiStrings::InsertObject(int Index, const std::string& S, void* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TAnsiStrings::LoadFromFile(const std::filesystem::path& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EReadError("Cannot open file \"" + FileName.string() + "\"");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw EReadError("Cannot read file \"" + FileName.string() + "\"");
    TMemoryStream stream(platform::text::cp936ToUtf8(bytes));
    LoadFromStream(stream);
}

void TAnsiStrings::LoadFromStream(TMemoryStream& Stream) {
    std::string bytes(static_cast<std::size_t>(Stream.Remaining()), '\0');
    Stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
    BeginUpdate();
    try {
        SetTextStr(bytes);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStrings::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex)
        return;
    // Both indexes are checked before the item is taken out, so a bad target
    // loses nothing.
    if (NewIndex < 0 || NewIndex >= GetCount())
        Error(SListIndexError, NewIndex);
    BeginUpdate();
    try {
        std::string tempString = Get(CurIndex);
        void* tempObject = GetObject(CurIndex);
        Delete(CurIndex);
        InsertObject(NewIndex, tempString, tempObject);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TAnsiStrings::SaveToFile(const std::filesystem::path& FileName) const {
    TMemoryStream stream;
    SaveToStream(stream);
    const std::string bytes = platform::text::utf8ToCp936(stream.Bytes());
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EWriteError("Cannot create file \"" + FileName.string() + "\"");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw EWriteError("Cannot write file \"" + FileName.string() + "\"");
}

void TAnsiStrings::SaveToStream(TMemoryStream& Stream) const { Stream.Write(GetTextStr()); }

void TAnsiStrings::SetText(const char* Text) { SetTextStr(Text ? std::string_view(Text) : std::string_view()); }

void TAnsiStrings::BeginUpdate() {
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TAnsiStrings::EndUpdate() {
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

bool TAnsiStrings::Equals_(const TAnsiStrings& Strings) const {
    const int count = GetCount();
    if (count != Strings.GetCount())
        return false;
    for (int i = 0; i < count; ++i)
        if (Get(i) != Strings.Get(i))
            return false;
    return true;
}

char TAnsiStrings::Delimiter() const {
    if (!(FDefined & sdDelimiter)) {
        FDelimiter = ',';
        FDefined |= sdDelimiter;
    }
    return FDelimiter;
}

void TAnsiStrings::SetDelimiter(char Value) {
    if (FDelimiter != Value || !(FDefined & sdDelimiter)) {
        FDefined |= sdDelimiter;
        FDelimiter = Value;
    }
}

char TAnsiStrings::QuoteChar() const {
    if (!(FDefined & sdQuoteChar)) {
        FQuoteChar = '"';
        FDefined |= sdQuoteChar;
    }
    return FQuoteChar;
}

void TAnsiStrings::SetQuoteChar(char Value) {
    if (FQuoteChar != Value || !(FDefined & sdQuoteChar)) {
        FDefined |= sdQuoteChar;
        FQuoteChar = Value;
    }
}

char TAnsiStrings::NameValueSeparator() const {
    if (!(FDefined & sdNameValueSeparator)) {
        FNameValueSeparator = '=';
        FDefined |= sdNameValueSeparator;
    }
    return FNameValueSeparator;
}

void TAnsiStrings::SetNameValueSeparator(char Value) {
    if (FNameValueSeparator != Value || !(FDefined & sdNameValueSeparator)) {
        FDefined |= sdNameValueSeparator;
        FNameValueSeparator = Value;
    }
}

std::string TAnsiStrings::DelimitedText() const {
    const char quote = QuoteChar();
    const char delimiter = Delimiter();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(GetCount()));
    for (int i = 0; i < GetCount(); ++i)
        texts.push_back(Get(i));
    return platform::text::joinDelimited(texts, delimiter, quote);
}

void TAnsiStrings::SetDelimitedText(std::string_view Value) {
    const std::vector<std::string> texts = platform::text::splitDelimited(Value, Delimiter(), QuoteChar());
    BeginUpdate();
    try {
        Clear();
        for (const std::string& text : texts)
            Add(text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TAnsiStrings::CommaText() const {
    const uint8_t oldDefined = FDefined;
    const char oldDelimiter = FDelimiter;
    const char oldQuoteChar = FQuoteChar;
    FDelimiter = ',';
    FQuoteChar = '"';
    FDefined |= sdDelimiter | sdQuoteChar;
    std::string result = DelimitedText();
    FDelimiter = oldDelimiter;
    FQuoteChar = oldQuoteChar;
    FDefined = oldDefined;
    return result;
}

void TAnsiStrings::SetCommaText(std::string_view Value) {
    SetDelimiter(',');
    SetQuoteChar('"');
    SetDelimitedText(Value);
}

// --- TAnsiStringList --------------------------------------------------------

TAnsiStringList::~TAnsiStringList() {
    FOnChange = nullptr;
    FOnChanging = nullptr;
}

void TAnsiStringList::CheckIndex(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit)
        Error(SListIndexError, Index);
}

std::string TAnsiStringList::Get(int Index) const {
    CheckIndex(Index, GetCount());
    return FList[static_cast<std::size_t>(Index)].FString;
}

int TAnsiStringList::GetCapacity() const { return FCapacity; }

int TAnsiStringList::GetCount() const { return static_cast<int>(FList.size()); }

void* TAnsiStringList::GetObject(int Index) const {
    CheckIndex(Index, GetCount());
    return FList[static_cast<std::size_t>(Index)].FObject;
}

void TAnsiStringList::Put(int Index, const std::string& S) {
    if (FSorted)
        Error(SSortedListError, 0);
    CheckIndex(Index, GetCount());
    Changing();
    FList[static_cast<std::size_t>(Index)].FString = S;
    Changed();
}

void TAnsiStringList::PutObject(int Index, void* AObject) {
    CheckIndex(Index, GetCount());
    Changing();
    FList[static_cast<std::size_t>(Index)].FObject = AObject;
    Changed();
}

void TAnsiStringList::SetCapacity(int NewCapacity) {
    if (NewCapacity < GetCount())
        return;
    FList.reserve(static_cast<std::size_t>(NewCapacity));
    FCapacity = NewCapacity;
}

void TAnsiStringList::Grow() {
    int delta = 4;
    if (FCapacity > 64)
        delta = FCapacity / 4;
    else if (FCapacity > 8)
        delta = 16;
    SetCapacity(FCapacity + delta);
}

void TAnsiStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

int TAnsiStringList::CompareStrings(std::string_view S1, std::string_view S2) const {
    if (FCaseSensitive)
        return sign(S1.compare(S2));
    return sign(platform::text::asciiCompareNoCase(S1, S2));
}

int TAnsiStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TAnsiStringList::AddObject(const std::string& S, void* AObject) {
    int result = GetCount();
    if (FSorted && Find(S, result)) {
        if (FDuplicates == dupIgnore)
            return result;
        if (FDuplicates == dupError)
            Error(SDuplicateString, 0);
    }
    InsertItem(result, S, AObject);
    return result;
}

void TAnsiStringList::Clear() {
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    FCapacity = 0;
    Changed();
}

void TAnsiStringList::Delete(int Index) {
    CheckIndex(Index, GetCount());
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TAnsiStringList::ExchangeItems(int Index1, int Index2) {
    std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
}

void TAnsiStringList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1, GetCount());
    CheckIndex(Index2, GetCount());
    Changing();
    ExchangeItems(Index1, Index2);
    Changed();
}

int TAnsiStringList::IndexOf(std::string_view S) const {
    if (!FSorted)
        return TAnsiStrings::IndexOf(S);
    int index = -1;
    return Find(S, index) ? index : -1;
}

void TAnsiStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TAnsiStringList::InsertObject(int Index, const std::string& S, void* AObject) {
    if (FSorted)
        Error(SSortedListError, 0);
    if (Index < 0 || Index > GetCount())
        Error(SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

void TAnsiStringList::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex, GetCount());
    CheckIndex(NewIndex, GetCount());
    // The base would take the item out before the insertion is refused.
    if (FSorted)
        Error(SSortedListError, 0);
    TAnsiStrings::Move(CurIndex, NewIndex);
}

void TAnsiStringList::Changed() {
    if (UpdateCount() == 0 && FOnChange)
        FOnChange(this);
}

void TAnsiStringList::Changing() {
    if (UpdateCount() == 0 && FOnChanging)
        FOnChanging(this);
}

void TAnsiStringList::InsertItem(int Index, const std::string& S, void* AObject) {
    Changing();
    if (GetCount() == FCapacity)
        Grow();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

bool TAnsiStringList::Find(std::string_view S, int& Index) const {
    bool result = false;
    int low = 0;
    int high = GetCount() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = CompareStrings(FList[static_cast<std::size_t>(middle)].FString, S);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                result = true;
                if (FDuplicates != dupAccept)
                    low = middle;
            }
        }
    }
    Index = low;
    return result;
}

void TAnsiStringList::Sort() {
    CustomSort([](TAnsiStringList* List, int Index1, int Index2) {
        return List->CompareStrings(List->FList[static_cast<std::size_t>(Index1)].FString,
                                    List->FList[static_cast<std::size_t>(Index2)].FString);
    });
}

void TAnsiStringList::CustomSort(const TStringListSortCompare& Compare) {
    if (FSorted || GetCount() < 2)
        return;
    Changing();
    QuickSort(0, GetCount() - 1, Compare);
    Changed();
}

void TAnsiStringList::QuickSort(int L, int R, const TStringListSortCompare& SCompare) {
    platform::quickSortRange(
        L, R, [&](int I, int P) { return SCompare(this, I, P); }, [this](int I, int J) { ExchangeItems(I, J); });
}

void TAnsiStringList::SetSorted(bool Value) {
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TAnsiStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    if (FSorted) {
        // Sort does nothing on a sorted list; lift the flag for the re-sort
        // so that Find works under the new comparison.
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

}  // namespace msgframe
