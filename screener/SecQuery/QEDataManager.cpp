#include "screener/SecQuery/QEDataManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "core/format/ZrFormat.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEValueKinds.h"

namespace screener::secquery {

namespace {

constexpr std::size_t kHeaderSize = 288;
constexpr std::size_t kCodeBytes = 18;
constexpr std::int32_t kMaxStringField = 65529;

enum : std::uint8_t {
    dtOption = 1,
    dtInteger = 2,
    dtString = 3,
    dtSingle = 4,
    dtDouble = 5,
    dtShortText = 7,
    dtText = 8,
    dtYear = 11,
    dtYearQuarter = 13,
    dtDate = 14,
    dtMonth = 17,
};

template <class T>
T LoadLE(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));  // little-endian host, as the files
    return v;
}

std::int32_t FieldSize(std::uint8_t AType, std::int32_t ADataSize) {
    switch (AType) {
        case dtInteger:
        case dtSingle:
        case dtShortText:
        case dtText:
            return 4;
        case dtDouble:
            return 8;
        case dtString:
            return ADataSize;
        case dtYear:
        case dtYearQuarter:
            return 1;
        case dtDate:
        case dtMonth:
            return 2;
        default:
            throw EQEError("bad data type:" + std::to_string(AType));
    }
}

std::string ShortAnsi(const char* p, std::size_t AMax) {
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(p[0]), AMax);
    return platform::text::cp936ToUtf8(std::string_view(p + 1, n));
}

}  // namespace

const screener::engine::TNativeClass& TQEField::StaticClass() {
    static const screener::engine::TNativeClass c{"TQEField", &TObject::StaticClass(), false, {}};
    return c;
}

const screener::engine::TNativeClass& TQEEquityDataSet::StaticClass() {
    static const screener::engine::TNativeClass c{"TQEEquityDataSet", &TObject::StaticClass(), false, {}};
    return c;
}

// --- field defines ----------------------------------------------------------------

TQEFieldDefine& TQEFieldDefines::Add(std::string_view AFieldName, std::uint8_t ADataType, std::int32_t ASize) {
    TQEFieldDefine d;
    d.FieldName = std::string(AFieldName);
    d.DataType = ADataType;
    d.Size = ASize;
    d.DataOffset = defines_.empty() ? 0 : defines_.back().DataOffset + defines_.back().Size;
    totalSize_ += ASize;
    defines_.push_back(d);
    return defines_.back();
}

void TQEFieldDefines::Clear() {
    defines_.clear();
    totalSize_ = 0;
}

const TQEFieldDefine* TQEFieldDefines::Find(std::string_view AFieldName) const {
    for (const TQEFieldDefine& d : defines_)
        if (platform::text::asciiEqualNoCase(d.FieldName, AFieldName))
            return &d;
    return nullptr;
}

// --- fields -----------------------------------------------------------------------

void TQEField::Cannot(const char* AType) const {
    throw EQEError("Cannot access field '" + Name + "' as type " + AType);
}

std::optional<std::string> TQEField::GetData() const {
    if (!DataSet)
        throw EQEError("Field '" + Name + "' has no dataset");
    return DataSet->GetFieldData(*this);
}

std::int32_t TQEField::AsInteger() const {
    switch (DataType) {
        case dtInteger: {
            const auto d = GetData();
            return d ? LoadLE<std::int32_t>(d->data()) : -99999;
        }
        case dtYear: {
            const auto d = GetData();
            return d ? static_cast<unsigned char>((*d)[0]) + 1970 : 1900;
        }
        case dtYearQuarter: {
            const auto d = GetData();
            return d ? static_cast<unsigned char>((*d)[0]) : 0;
        }
        default:
            Cannot("Integer");
    }
}

double TQEField::AsDouble() const {
    switch (DataType) {
        case dtSingle: {
            const auto d = GetData();
            return d ? LoadLE<float>(d->data()) : 0.0;
        }
        case dtDouble: {
            const auto d = GetData();
            return d ? LoadLE<double>(d->data()) : 0.0;
        }
        default:
            Cannot("Double");
    }
}

TQEYQ TQEField::AsYQ() const {
    if (DataType != dtYearQuarter)
        Cannot("YQ");
    const auto d = GetData();
    const int b = d ? static_cast<unsigned char>((*d)[0]) : 0;
    return {b / 4 + 1970, static_cast<std::uint8_t>(b % 4 + 1)};
}

double TQEField::AsDateTime() const {
    switch (DataType) {
        case dtYearQuarter:
            return AsInteger();
        case dtDate:
        case dtMonth: {
            const auto d = GetData();
            return d ? PackedDateToDateTime(LoadLE<std::uint16_t>(d->data())) : 0.0;
        }
        default:
            Cannot("DateTime");
    }
}

std::string TQEField::AsString() const {
    switch (DataType) {
        case dtInteger:
        case dtYear:
            return std::to_string(AsInteger());
        case dtSingle:
        case dtDouble: {
            if (!GetData())
                return {};
            return core::format::FormatNumber(AsDouble(), 2);
        }
        case dtString:
        case dtShortText:
        case dtText: {
            const auto d = GetData();
            if (!d)
                return {};
            std::string_view t = platform::text::untilNul(*d);
            if (DataType != dtString)
                t = platform::text::trimControlsAndBlanks(t);
            return platform::text::cp936ToUtf8(t);
        }
        case dtYearQuarter: {
            const TQEYQ yq = AsYQ();
            return std::to_string(yq.Year) + "." + QuarterName(yq.Quarter);
        }
        case dtDate:
        case dtMonth:
            return core::format::FormatDateTime("yyyy-mm-dd", AsDateTime());
        default:
            Cannot("String");
    }
}

Variant TQEField::AsVariant() const {
    switch (DataType) {
        case dtInteger:
        case dtYear:
            return Variant(AsInteger());
        case dtSingle: {
            const auto d = GetData();
            if (!d)
                return Variant::Null();
            // Through its five shown decimals; NaN and infinity have none and stay as they are.
            const float f = LoadLE<float>(d->data());
            return Variant(
                platform::text::parseDecimal(core::format::FormatFixed(f, 5)).value_or(static_cast<double>(f)));
        }
        case dtDouble: {
            const auto d = GetData();
            return d ? Variant(LoadLE<double>(d->data())) : Variant::Null();
        }
        case dtString:
        case dtShortText:
        case dtText:
            return Variant::FromUtf8(AsString());
        case dtYearQuarter:
            return AsIntenal();
        case dtDate:
        case dtMonth:
            return Variant::Date(AsDateTime());
        default:
            Cannot("Variant");
    }
}

Variant TQEField::AsIntenal() const {
    switch (DataType) {
        case dtYear:
        case dtYearQuarter: {
            const auto d = GetData();
            return Variant(d ? static_cast<int>(static_cast<unsigned char>((*d)[0])) : 0);
        }
        case dtDate:
        case dtMonth: {
            const auto d = GetData();
            return Variant(d ? static_cast<int>(LoadLE<std::uint16_t>(d->data())) : 0);
        }
        default:
            Cannot("AsInternal");
    }
}

// --- data sets --------------------------------------------------------------------

TQEField* TQEEquityDataSet::FindField(std::string_view AName) const {
    return static_cast<TQEField*>(fields_.Find(AName));
}

TQEField& TQEEquityDataSet::FieldByName(std::string_view AName) const {
    TQEField* f = FindField(AName);
    if (!f)
        throw EQEError("Field '" + std::string(AName) + "' not found");
    return *f;
}

std::optional<std::string> TQEEquityDataSet::GetFieldData(const TQEField& AField) const {
    const TQEFieldDefines& defines = Element->FieldDefines();
    const TQEFieldDefine& define = defines[AField.FieldNo];
    const auto outOfRange = [&] { return EQEError("Data out of range '" + AField.Name + "'"); };
    if (RecNo < 0 || RecNo >= RecordCount)
        throw outOfRange();
    const std::int64_t at = DataPosition + static_cast<std::int64_t>(RecNo) * defines.TotalSize() + define.DataOffset;
    const auto read = [&](std::int64_t AOffset, std::size_t ASize) {
        std::string bytes(ASize, '\0');
        if (!Element->ReadAt(AOffset, bytes.data(), ASize))
            throw outOfRange();
        return bytes;
    };
    switch (AField.DataType) {
        case dtInteger:
        case dtSingle:
            return read(at, 4);
        case dtDouble:
            return read(at, 8);
        case dtString:
            if (AField.Size > kMaxStringField)
                throw EQEError("string is too long!");
            return read(at, static_cast<std::size_t>(AField.Size));
        case dtShortText: {
            const std::int64_t offset = LoadLE<std::uint32_t>(read(at, 4).data());
            const std::string len = read(offset, 1);
            return read(offset + 1, static_cast<unsigned char>(len[0]));
        }
        case dtText: {
            const std::int64_t offset = LoadLE<std::uint32_t>(read(at, 4).data());
            return read(offset + 2, LoadLE<std::uint16_t>(read(offset, 2).data()));
        }
        case dtYear:
        case dtYearQuarter:
            return read(at, 1);
        case dtDate:
        case dtMonth:
            return read(at, 2);
        default:
            return std::nullopt;
    }
}

TQEField& TQEEquityDataSet::TimeField() const { return timeField_ ? *timeField_ : FieldByName("TIME"); }

double TQEEquityDataSet::StoredTime(std::int32_t ARecNo) const {
    TQEField& time = TimeField();
    const std::int32_t saved = RecNo;
    auto* self = const_cast<TQEEquityDataSet*>(this);
    self->RecNo = ARecNo;
    struct Restore {
        TQEEquityDataSet* s;
        std::int32_t r;
        ~Restore() { s->RecNo = r; }
    } restore{self, saved};
    switch (time.DataType) {
        case dtInteger:
            return time.AsInteger();
        case dtSingle:
        case dtDouble:
            return time.AsDouble();
        default:
            return screener::engine::ToDouble(time.AsIntenal());
    }
}

bool TQEEquityDataSet::LocateByTimeField(double AValue) {
    TQEField& time = TimeField();
    const bool equal = time.DataType == dtYear || time.DataType == dtYearQuarter;
    for (std::int32_t i = 0; i < RecordCount; ++i) {
        const double t = StoredTime(i);
        if (equal ? t == AValue : t <= AValue) {
            RecNo = i;
            return true;
        }
    }
    return false;
}

bool TQEEquityDataSet::LocateByTimeField(double AValue, bool AIsExact) {
    for (std::int32_t next = RecNo + 1; next <= RecNo + 2 && next < RecordCount; ++next) {
        if (next >= 0 && StoredTime(next) == AValue) {
            RecNo = next;
            return true;
        }
    }
    std::int32_t lo = 0, hi = RecordCount - 1, mid = -1;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        const double t = StoredTime(mid);
        if (AValue < t) {
            lo = mid + 1;
        } else if (AValue > t) {
            hi = mid - 1;
        } else {
            RecNo = mid;
            return true;
        }
    }
    if (AIsExact || mid < 0)
        return false;
    RecNo = AValue < StoredTime(mid) ? mid + 1 : mid;
    return true;
}

bool TQEEquityDataSet::LocateByTimeField2(const Variant& AValue, bool AIsExact) {
    try {
        TQEField& time = TimeField();
        double key;
        switch (time.DataType) {
            case dtYear: {
                const std::string path = Element->FileName().generic_string();
                if (path.find("宏观数据/") != std::string::npos || path.find("行业数据/") != std::string::npos) {
                    const std::optional<std::int32_t> year = platform::text::parseInt32(AValue.toUtf8());
                    if (!year)
                        return false;
                    key = *year - 1949;
                } else {
                    key = screener::engine::ToInt64(AValue) - 1970;
                }
                break;
            }
            case dtDate:
            case dtMonth:
                key = DateTimeToPackedDate(screener::engine::ToDateTime(AValue));
                break;
            default:
                key = screener::engine::ToDouble(AValue);
                break;
        }
        return LocateByTimeField(key, AIsExact);
    } catch (const std::exception&) {
        return false;
    }
}

void TQEEquityDataSet::SetBaseDate(double AValue) {
    if (AValue == baseDate_)
        return;
    baseDate_ = AValue;
    LocateByTimeField(AValue);
}

Variant TQEEquityDataSet::Value() const { return FieldByName("VALUE").AsVariant(); }
Variant TQEEquityDataSet::Time() const { return FieldByName("TIME").AsVariant(); }

// --- elements ---------------------------------------------------------------------

TQEElement::TQEElement() = default;

TQEElement::~TQEElement() { Close(); }

bool TQEElement::ReadAt(std::int64_t AOffset, void* ABuffer, std::size_t ASize) const {
    if (fd_ < 0 || AOffset < 0 || AOffset > fileSize_ || static_cast<std::int64_t>(ASize) > fileSize_ - AOffset)
        return false;
    auto* out = static_cast<char*>(ABuffer);
    while (ASize > 0) {
        const ssize_t n = ::pread(fd_, out, ASize, AOffset);
        if (n <= 0)
            return false;
        out += n;
        ASize -= static_cast<std::size_t>(n);
        AOffset += n;
    }
    return true;
}

void TQEElement::Open(const std::filesystem::path& AFileName) {
    Close();
    const std::string name = AFileName.string();
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EQEError("file not found: " + name);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        throw EQEError("Bad file '" + name + "'");
    }
    fileSize_ = st.st_size;
    fileName_ = AFileName;
    try {
        char h[kHeaderSize];
        if (!ReadAt(0, h, kHeaderSize))
            throw EQEError("Bad file '" + name + "'");
        if (std::memcmp(h, "E\0D\0", 4) != 0)
            throw EQEError("Bad file '" + name + "'");
        if (h[4] != 1)
            throw EQEError("Bad file version '" + name + "'");
        Name = ShortAnsi(h + 5, 80);
        hasTime_ = h[102] != 0;
        hasOption_ = h[275] != 0;
        const auto addField = [&](const char* AName, const char* ADefine) {
            const auto type = static_cast<std::uint8_t>(ADefine[81]);
            const std::int32_t size = FieldSize(type, LoadLE<std::int32_t>(ADefine + 82));
            if (size < 0 || size > kMaxStringField)
                throw EQEError("Bad file '" + name + "'");
            defines_.Add(AName, type, size);
        };
        if (h[102] == 1)
            addField("TIME", h + 103);
        addField("VALUE", h + 189);
        if (h[275] == 1)
            defines_.Add("OPTIONS", dtOption, 1);
        const std::int32_t count = LoadLE<std::int32_t>(h + 280);
        std::int64_t at = LoadLE<std::uint32_t>(h + 284);
        if (count < 0)
            throw EQEError("Bad file '" + name + "'");
        for (std::int32_t i = 0; i < count; ++i) {
            char block[kCodeBytes + 4];
            if (!ReadAt(at, block, sizeof block))
                throw EQEError("Bad file '" + name + "'");
            std::u16string code;
            for (std::size_t k = 0; k < kCodeBytes; k += 2) {
                const char16_t c = LoadLE<char16_t>(block + k);
                if (c == 0)
                    break;
                code += c;
            }
            const std::int32_t records = LoadLE<std::int32_t>(block + kCodeBytes);
            const std::int64_t bytes = static_cast<std::int64_t>(records) * defines_.TotalSize();
            if (records < 0 || bytes > fileSize_ - (at + static_cast<std::int64_t>(sizeof block)))
                throw EQEError("Bad file '" + name + "'");
            auto set = std::make_unique<TQEEquityDataSet>();
            set->Name = platform::text::utf16ToUtf8(code);
            set->RecordCount = records;
            set->DataPosition = at + static_cast<std::int64_t>(sizeof block);
            set->Element = this;
            set->Opened = true;
            for (std::int32_t f = 0; f < defines_.Count(); ++f) {
                auto field = std::make_unique<TQEField>();
                field->Name = defines_[f].FieldName;
                field->DataType = defines_[f].DataType;
                field->Size = defines_[f].Size;
                field->FieldNo = f;
                field->DataSet = set.get();
                if (field->Name == "TIME")
                    set->timeField_ = field.get();
                set->fields_.Add(std::move(field));
            }
            equities_.Add(std::move(set));
            at += static_cast<std::int64_t>(sizeof block) + bytes;
        }
        DataDownMode = dlmOnLine;
    } catch (...) {
        Close();
        throw;
    }
}

void TQEElement::Close() {
    defines_.Clear();
    equities_.Clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    fileSize_ = 0;
}

TQEEquityDataSet* TQEElement::Equity(std::string_view ACode) const {
    return static_cast<TQEEquityDataSet*>(equities_.Find(ACode));
}

void TQEElement::SetDefaultMaxDate(double AValue) {
    if (AValue == defaultMaxDate_)
        return;
    defaultMaxDate_ = AValue;
    for (std::int32_t i = 0; i < equities_.Count(); ++i)
        static_cast<TQEEquityDataSet&>(equities_[i]).LocateByTimeField(AValue);
}

// --- the manager ------------------------------------------------------------------

TQEDataManager* TQEDataManager::CreateInstance() { return TZrSingletonFactory::CreateInstance<TQEDataManager>(); }

void TQEDataManager::ClearData() {
    std::lock_guard<std::recursive_mutex> g(lock_);
    elements_.Clear();
}

std::string TQEDataManager::CurrentEquityID() const {
    std::lock_guard<std::mutex> g(idLock_);
    return currentEquityID_;
}

void TQEDataManager::SetCurrentEquityID(std::string_view ACode) {
    std::lock_guard<std::mutex> g(idLock_);
    currentEquityID_ = std::string(ACode);
}

void TQEDataManager::DownloadElementData(std::string_view AElementName, std::string_view AElementURL,
                                         const std::filesystem::path& ALocalFilename) {
    if (OnDownloadElementData)
        OnDownloadElementData(*this, std::string(AElementName), std::string(AElementURL), ALocalFilename);
}

TQEElement* TQEDataManager::FindElement(std::string_view AElementName) const {
    return static_cast<TQEElement*>(elements_.Find(AElementName));
}

void TQEDataManager::RemoveElement(TQEElement* AElement) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    elements_.Remove(AElement);
}

TQEElement* TQEDataManager::LoadElementData(std::string_view AElementName, const std::filesystem::path& AFileName) {
    std::lock_guard<std::recursive_mutex> g(lock_);
    if (TQEElement* loaded = FindElement(AElementName))
        return loaded;
    std::error_code ec;
    if (!std::filesystem::exists(AFileName, ec))
        throw EQEError("file not found: " + AFileName.string());
    auto element = std::make_unique<TQEElement>();
    element->Open(AFileName);
    element->Name = std::string(AElementName);
    element->DataManager = this;
    element->SetDefaultMaxDate(defaultMaxDate_);
    TQEElement* result = element.get();
    elements_.Add(std::move(element));
    return result;
}

void TQEDataManager::SetDefaultMaxDate(double AValue) {
    if (AValue == defaultMaxDate_)
        return;
    defaultMaxDate_ = AValue;
    for (std::int32_t i = 0; i < elements_.Count(); ++i)
        static_cast<TQEElement&>(elements_[i]).SetDefaultMaxDate(AValue);
}

}  // namespace screener::secquery
