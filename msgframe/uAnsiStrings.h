#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrExceptions.h"

// Ordered lists of texts, each paired with an optional object reference that
// the list never owns. Texts are UTF-8 in memory; files are code page 936
// and converted at the file boundary. A list belongs to one thread at a time.
namespace msgframe {

class TMemoryStream;

// Raised on a bad index, a refused duplicate or an insertion into a sorted
// list; nothing is changed when it is raised.
class ZR_EXPORTED_EXCEPTION EStringListError : public Exception {
public:
    using Exception::Exception;
};

enum TDuplicates : uint8_t { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TAnsiStrings;
using TNotifyEvent = std::function<void(TAnsiStrings* Sender)>;

class TAnsiStrings {
public:
    TAnsiStrings() = default;
    virtual ~TAnsiStrings() = default;
    TAnsiStrings(const TAnsiStrings&) = delete;
    TAnsiStrings& operator=(const TAnsiStrings&) = delete;

    // Inside one update: Clear, take Source's delimiter settings, AddStrings.
    virtual void Assign(const TAnsiStrings& Source);

    // Virtual operations, in their given order.
    virtual std::string Get(int Index) const = 0;
    virtual int GetCapacity() const;
    virtual int GetCount() const = 0;
    virtual void* GetObject(int Index) const;
    virtual std::string GetTextStr() const;
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int Index, void* AObject);
    virtual void SetCapacity(int NewCapacity);
    virtual void SetTextStr(std::string_view Value);
    virtual void SetUpdateState(bool Updating);
    virtual int CompareStrings(std::string_view S1, std::string_view S2) const;
    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, void* AObject);
    virtual void AddStrings(const TAnsiStrings& Strings);
    virtual void Clear() = 0;
    virtual void Delete(int Index) = 0;
    virtual void Exchange(int Index1, int Index2);
    // A zero-terminated copy of Text, owned by the caller.
    virtual std::unique_ptr<char[]> GetText() const;
    virtual int IndexOf(std::string_view S) const;
    virtual int IndexOfName(std::string_view Name) const;
    virtual int IndexOfObject(const void* AObject) const;
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void InsertObject(int Index, const std::string& S, void* AObject);
    // Reads a code page 936 file; throws EReadError when it cannot be read.
    virtual void LoadFromFile(const std::filesystem::path& FileName);
    // Text := the bytes from the stream's position to its end.
    virtual void LoadFromStream(TMemoryStream& Stream);
    virtual void Move(int CurIndex, int NewIndex);
    // Writes Text as code page 936; throws EWriteError on failure.
    virtual void SaveToFile(const std::filesystem::path& FileName) const;
    virtual void SaveToStream(TMemoryStream& Stream) const;
    virtual void SetText(const char* Text);

    void Append(const std::string& S) { Add(S); }
    void BeginUpdate();
    void EndUpdate();
    // Same count and texts byte for byte (objects ignored).
    bool Equals_(const TAnsiStrings& Strings) const;

    int Count() const { return GetCount(); }
    int Capacity() const { return GetCapacity(); }
    std::string Strings(int Index) const { return Get(Index); }
    void* Objects(int Index) const { return GetObject(Index); }

    // Each text followed by CR LF. Setting splits at CR, LF or CR LF; the
    // text ends at its first zero byte.
    // (Setting is SetTextStr.)
    std::string Text() const { return GetTextStr(); }

    // Reading a character that was never set sets its default (",", '"', "=").
    char Delimiter() const;
    void SetDelimiter(char Value);
    char QuoteChar() const;
    void SetQuoteChar(char Value);
    char NameValueSeparator() const;
    void SetNameValueSeparator(char Value);

    // Texts joined by Delimiter; a text holding a character 0x01-0x20, the
    // quote character or the delimiter is quoted with inner quotes doubled.
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view Value);
    // DelimitedText with "," and '"'; the settings are restored on reading
    // and stay set on writing.
    std::string CommaText() const;
    void SetCommaText(std::string_view Value);

protected:
    [[noreturn]] static void Error(const char* Msg, int Data);
    int UpdateCount() const { return FUpdateCount; }

private:
    enum : uint8_t { sdDelimiter = 1, sdQuoteChar = 2, sdNameValueSeparator = 4 };
    // Reading a character marks it defined, hence mutable.
    mutable uint8_t FDefined = 0;
    mutable char FDelimiter = ',';
    mutable char FQuoteChar = '"';
    mutable char FNameValueSeparator = '=';
    int FUpdateCount = 0;
};

class TAnsiStringList : public TAnsiStrings {
public:
    using TStringListSortCompare = std::function<int(TAnsiStringList* List, int Index1, int Index2)>;

    TAnsiStringList() = default;
    ~TAnsiStringList() override;

    std::string Get(int Index) const override;
    int GetCapacity() const override;
    int GetCount() const override;
    void* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, void* AObject) override;
    // Values below Count are ignored: the items stay.
    void SetCapacity(int NewCapacity) override;
    void SetUpdateState(bool Updating) override;
    int CompareStrings(std::string_view S1, std::string_view S2) const override;
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, void* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(std::string_view S) const override;
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, void* AObject) override;
    // Refused on a sorted list before anything moves.
    void Move(int CurIndex, int NewIndex) override;

    // Added operations, in their given order.
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const std::string& S, void* AObject);
    // Binary search; Index is where S is or would go (the first equal item
    // under dupAccept).
    virtual bool Find(std::string_view S, int& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }
    const TNotifyEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent e) { FOnChanging = std::move(e); }

private:
    struct TStringItem {
        std::string FString;
        void* FObject = nullptr;
    };
    void Grow();
    void CheckIndex(int Index, int Limit) const;
    void QuickSort(int L, int R, const TStringListSortCompare& SCompare);
    void ExchangeItems(int Index1, int Index2);

    std::vector<TStringItem> FList;
    int FCapacity = 0;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

}  // namespace msgframe
