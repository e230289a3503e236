#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ZrSingleton.h"
#include "core/contracts/ZrExceptions.h"
#include "screener/SecQuery/QEBaseCollections.h"
#include "screener/engine/NativeClass.h"

// Local element files: for many securities, a time series of one value,
// newest first. A file stays open and records are read on demand at
// computed offsets; every count, offset and length is checked against the
// file's size. The data manager keeps the loaded elements and the code of
// the security a screening step is evaluating.
namespace screener::secquery {

class EQEError : public Exception {
public:
    using Exception::Exception;
};

struct TQEYQ {
    std::int32_t Year = 0;
    std::uint8_t Quarter = 0;
};

struct TQEFieldDefine {
    std::uint8_t DataType = 0;
    std::int32_t Size = 0;
    std::string FieldName;
    std::int32_t DataOffset = 0;
};

class TQEFieldDefines {
public:
    TQEFieldDefine& Add(std::string_view AFieldName, std::uint8_t ADataType, std::int32_t ASize);
    void Clear();
    const TQEFieldDefine* Find(std::string_view AFieldName) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(defines_.size()); }
    const TQEFieldDefine& operator[](std::int32_t AIndex) const { return defines_[static_cast<std::size_t>(AIndex)]; }
    std::int32_t TotalSize() const { return totalSize_; }

private:
    std::vector<TQEFieldDefine> defines_;
    std::int32_t totalSize_ = 0;
};

class TQEEquityDataSet;
class TQEElement;

// One field of a data set; its type code decides which typed getters it
// has (the others fail with "Cannot access field ... as type ...").
class TQEField : public TQEHashItem, public screener::engine::TObject {
public:
    static const screener::engine::TNativeClass& StaticClass();
    const screener::engine::TNativeClass& ClassType() const override { return StaticClass(); }
    std::uint8_t DataType = 0;
    std::int32_t Size = 0;
    std::int32_t FieldNo = 0;
    TQEEquityDataSet* DataSet = nullptr;

    double AsDouble() const;
    TQEYQ AsYQ() const;
    double AsDateTime() const;
    std::int32_t AsInteger() const;
    std::string AsString() const;
    Variant AsVariant() const;
    Variant AsIntenal() const;
    // The stored bytes of the current record; nullopt for a type without a value.
    std::optional<std::string> GetData() const;

private:
    [[noreturn]] void Cannot(const char* AType) const;
};

class TQEFields : public TQEHashCollection {
public:
    explicit TQEFields(std::int32_t ASize) : TQEHashCollection(ASize) {}
    TQEField& At(std::int32_t AIndex) const { return static_cast<TQEField&>((*this)[AIndex]); }
};

class TQEEquityDataSet : public TQEHashItem, public screener::engine::TObject {
public:
    static const screener::engine::TNativeClass& StaticClass();
    const screener::engine::TNativeClass& ClassType() const override { return StaticClass(); }
    const std::string& ZelmCode() const { return Name; }
    std::int32_t RecordCount = 0;
    bool Opened = false;
    std::int64_t DataPosition = 0;
    std::int32_t RecNo = 0;
    TQEElement* Element = nullptr;

    void GotoFirst() { RecNo = 0; }
    void GotoEnd() { RecNo = RecordCount; }
    void GotoRecNo(std::int32_t ARecNo) { RecNo = ARecNo; }
    bool Eof() const { return RecNo >= RecordCount; }
    TQEField& FieldByName(std::string_view AName) const;
    TQEField* FindField(std::string_view AName) const;
    bool Locate(std::string_view, const Variant&) { return false; }
    // Linear: Year and YearQuarter times equal, others the newest not after.
    bool LocateByTimeField(double AValue);
    // Binary over the stored times (newest first).
    bool LocateByTimeField(double AValue, bool AIsExact);
    // The value converted to the stored form of the time field first.
    bool LocateByTimeField2(const Variant& AValue, bool AIsExact);
    double BaseDate() const { return baseDate_; }
    void SetBaseDate(double AValue);
    Variant Value() const;
    Variant Time() const;

    virtual std::optional<std::string> GetFieldData(const TQEField& AField) const;
    TQEFields& Fields() { return fields_; }

private:
    friend class TQEElement;
    double StoredTime(std::int32_t ARecNo) const;
    TQEField& TimeField() const;
    TQEFields fields_{10};
    TQEField* timeField_ = nullptr;  // kept at open: locating reads it per probe
    double baseDate_ = 0;
};

class TQEDataManager;

class TQEElement : public TQEHashItem {
public:
    TQEElement();
    ~TQEElement() override;
    void Open(const std::filesystem::path& AFileName);
    void Close();
    bool Opened() const { return fd_ >= 0; }
    bool HasTimeField() const { return hasTime_; }
    bool HasOptionField() const { return hasOption_; }
    const TQEFieldDefines& FieldDefines() const { return defines_; }
    TQEEquityDataSet* Equity(std::string_view ACode) const;
    std::int32_t EquityCount() const { return equities_.Count(); }
    const std::filesystem::path& FileName() const { return fileName_; }
    void SetDefaultMaxDate(double AValue);
    double DefaultMaxDate() const { return defaultMaxDate_; }
    double DefaultMinDate = 0;
    TDownLoadDataMode DataDownMode = dlmOnLine;
    TQEDataManager* DataManager = nullptr;

    // Reads exactly ASize bytes at AOffset; false when the file is shorter.
    bool ReadAt(std::int64_t AOffset, void* ABuffer, std::size_t ASize) const;
    std::int64_t FileSize() const { return fileSize_; }

private:
    class TQEEquitys : public TQEHashCollection {
    public:
        TQEEquitys() : TQEHashCollection(2048) {}
    };
    TQEFieldDefines defines_;
    TQEEquitys equities_;
    std::filesystem::path fileName_;
    int fd_ = -1;
    std::int64_t fileSize_ = 0;
    bool hasTime_ = false;
    bool hasOption_ = false;
    double defaultMaxDate_ = 0;
};

class TQEDataManager : public TZrBaseSingleton {
public:
    static TQEDataManager* CreateInstance();
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    void ClearData();
    std::string CurrentEquityID() const;
    void SetCurrentEquityID(std::string_view ACode);
    void DownloadElementData(std::string_view AElementName, std::string_view AElementURL,
                             const std::filesystem::path& ALocalFilename);
    // The loaded element of that name, else the file opened under that name.
    TQEElement* LoadElementData(std::string_view AElementName, const std::filesystem::path& AFileName);
    TQEElement* FindElement(std::string_view AElementName) const;
    void RemoveElement(TQEElement* AElement);
    void SetDefaultMaxDate(double AValue);
    double DefaultMaxDate() const { return defaultMaxDate_; }
    double DefaultMinDate = 0;

    std::function<void(TQEDataManager&, const std::string&)> OnLoadElement;
    std::function<void(TQEDataManager&, const std::string&, const std::string&, const std::filesystem::path&)>
        OnDownloadElementData;

private:
    class TQEElements : public TQEHashCollection {
    public:
        TQEElements() : TQEHashCollection(100) {}
    };
    TQEElements elements_;
    mutable std::mutex idLock_;
    std::string currentEquityID_;
    double defaultMaxDate_ = 0;
    std::recursive_mutex lock_;
};

}  // namespace screener::secquery
