// The outside object factory: the security directory from the rules file
// (SecurityRules.md) and, for every other identifier, libQuodex.so's
// objects.
#include "outside/Corvex/Corvex.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "platform/com/ComObject.h"
#include "platform/dynlib/DynLib.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/thread/ThreadAffinity.h"

namespace corvex {
namespace {

using platform::com::CopyText;
using platform::com::Slot;
namespace text = platform::text;

constexpr const char* kRulesFile = "Corvex/SecurityRules.cfg";
constexpr std::size_t kMaxRulesFile = std::size_t{16} << 20;

// One line of the rules file without its pattern. listing is a single UTF-16 unit, and name is
// empty when the file has "-" there.
struct Rule {
    std::u16string type;
    std::u16string name;
    char16_t listing = 0;
};
// Upper-cased pattern -> rule.
using Rules = std::map<std::string, Rule>;

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into line and are valid only as long as its characters are.
    std::vector<std::string_view> words;
    for (std::size_t p = 0; p < line.size();) {
        p = line.find_first_not_of(" \t", p);
        if (p == std::string_view::npos)
            break;
        // After the last word find_first_of gives npos, and min turns that into the line's end.
        // For "a  b" the words end at 1 and 4.
        const std::size_t end = std::min(line.find_first_of(" \t", p), line.size());
        words.push_back(line.substr(p, end - p));
        p = end;
    }
    return words;
}

// Accepts "*", "*.SH" and plain codes. "60*" and "*.S*" fail, because lookups are exact and a star
// elsewhere would not act as a wildcard.
bool ValidPattern(std::string_view p) {
    if (p == "*")
        return true;
    if (p.starts_with("*."))
        p.remove_prefix(1);
    return !p.empty() && p.find('*') == std::string_view::npos;
}

// A missing or unreadable file gives no rules, which makes GetSecurity answer S_FALSE for every
// code. A bad line is skipped and the rest still count.
Rules ReadRules() {
    Rules rules;
    const auto file = platform::paths::findEtcFile(kRulesFile);
    const auto bytes = file ? platform::file::readFile(*file, kMaxRulesFile) : std::nullopt;
    if (!bytes)
        return rules;
    for (const std::string& line : text::splitLines(*bytes)) {
        const std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0].starts_with('#'))
            continue;
        // The four words are pattern, type, name and listing. Blanks separate them, so a name with
        // a blank in it makes five and loses the line.
        if (w.size() != 4 || !ValidPattern(w[0]))
            continue;
        const std::u16string listing = text::utf8ToUtf16(w[3]);
        // A character beyond the BMP takes two UTF-16 units and is refused like a longer text.
        if (listing.size() != 1)
            continue;
        Rule r{text::utf8ToUtf16(w[1]), w[2] == "-" ? std::u16string() : text::utf8ToUtf16(w[2]), listing[0]};
        // emplace keeps the first of two lines with the same pattern, and abc and ABC are the same
        // after upper-casing.
        rules.emplace(text::asciiUpper(w[0]), std::move(r));
    }
    return rules;
}

// The most specific rule of a code: its own, its suffix's, then "*".
const Rule* FindRule(const Rules& rules, std::string_view code) {
    // 600000.sh is tried as 600000.SH, then *.SH, then *. The suffix starts at the first point, so
    // A.B.C looks for *.B.C. The result points into rules and is valid while the map keeps that
    // entry.
    const std::string key = text::asciiUpper(code);
    if (auto it = rules.find(key); it != rules.end())
        return &it->second;
    if (const std::size_t point = key.find('.'); point != std::string::npos) {
        std::string suffix(1, '*');
        suffix.append(key, point);
        if (auto it = rules.find(suffix); it != rules.end())
            return &it->second;
    }
    if (auto it = rules.find("*"); it != rules.end())
        return &it->second;
    return nullptr;
}

// A null code becomes an empty one, for which only the "*" rule can match.
std::string Utf8(const char16_t* s) { return s ? text::utf16ToUtf8(s) : std::string(); }

// Fills the table slots that have no method here, which keeps the methods after them at their
// positions: GetName at 7, GetTypeText at 9 and GetListStatus at 13, counted from 0.
void Reserved() {}

class SecurityRecord : public ISecurityRecord, public platform::com::RefCounted {
public:
    explicit SecurityRecord(Rule rule);
    HRESULT QueryInterface(const GUID* iid, void** out) {
        if (!out)
            return E_POINTER;
        if (!iid || !IsEqualGUID(iid, &IID_IUnknown))
            return E_NOINTERFACE;
        *out = static_cast<ISecurityRecord*>(this);
        AddRef();
        return S_OK;
    }
    int32_t GetName(char16_t* buffer, int32_t length) { return CopyText(rule_.name, buffer, length); }
    int32_t GetTypeText(char16_t* buffer, int32_t length) { return CopyText(rule_.type, buffer, length); }
    char16_t GetListStatus() { return rule_.listing; }

private:
    // A copy, so the record does not depend on the directory that made it.
    Rule rule_;
};

const ISecurityRecordVtbl kRecordVtbl = {
    .QueryInterface = &Slot<SecurityRecord, &SecurityRecord::QueryInterface, E_FAIL>::call,
    .AddRef = &Slot<SecurityRecord, &SecurityRecord::AddRef>::call,
    .Release = &Slot<SecurityRecord, &SecurityRecord::Release>::call,
    .Reserved3 = &Reserved,
    .Reserved4 = &Reserved,
    .Reserved5 = &Reserved,
    .Reserved6 = &Reserved,
    .GetName = &Slot<SecurityRecord, &SecurityRecord::GetName, -1>::call,
    .Reserved8 = &Reserved,
    .GetTypeText = &Slot<SecurityRecord, &SecurityRecord::GetTypeText, -1>::call,
    .Reserved10 = &Reserved,
    .Reserved11 = &Reserved,
    .Reserved12 = &Reserved,
    .GetListStatus = &Slot<SecurityRecord, &SecurityRecord::GetListStatus>::call,
};

// Defined after the table, whose initializers need the complete class, while the constructor needs
// the table's address.
SecurityRecord::SecurityRecord(Rule rule) : ISecurityRecord{&kRecordVtbl}, rule_(std::move(rule)) {}

class SecurityDirectory : public ISecurityDirectory, public platform::com::RefCounted {
public:
    SecurityDirectory();
    HRESULT QueryInterface(const GUID* iid, void** out) {
        if (!out)
            return E_POINTER;
        if (!iid || (!IsEqualGUID(iid, &IID_IUnknown) && !IsEqualGUID(iid, &IID_SecurityDirectory)))
            return E_NOINTERFACE;
        *out = static_cast<ISecurityDirectory*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT GetSecurity(const char16_t* code, ISecurityRecord** out) {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        const Rule* rule = FindRule(rules_, Utf8(code));
        // S_FALSE is a success code, so SUCCEEDED does not tell a caller that there is no record;
        // the null in out does.
        if (!rule)
            return S_FALSE;
        auto* record = new SecurityRecord(*rule);
        // This reference belongs to the caller, who gives it back with Release. Each successful
        // call makes a new record, even for the same code.
        record->AddRef();
        *out = record;
        return S_OK;
    }

private:
    // Read once in the constructor: edits to the file show up only in directories created later.
    Rules rules_;
};

const ISecurityDirectoryVtbl kDirectoryVtbl = {
    .QueryInterface = &Slot<SecurityDirectory, &SecurityDirectory::QueryInterface, E_FAIL>::call,
    .AddRef = &Slot<SecurityDirectory, &SecurityDirectory::AddRef>::call,
    .Release = &Slot<SecurityDirectory, &SecurityDirectory::Release>::call,
    .GetSecurity = &Slot<SecurityDirectory, &SecurityDirectory::GetSecurity, E_FAIL>::call,
};

SecurityDirectory::SecurityDirectory() : ISecurityDirectory{&kDirectoryVtbl}, rules_(ReadRules()) {}

// libQuodex.so beside this library, loaded once and kept (never destroyed):
// the objects it hands out run its code for as long as they live.
using CreateInterfaceFn = HRESULT (*)(const GUID*, void**);
struct Quodex {
    std::mutex lock;
    bool tried = false;
    std::unique_ptr<platform::DynLib> library;
    CreateInterfaceFn create = nullptr;
};

CreateInterfaceFn QuodexFactory() {
    static Quodex* q = new Quodex;
    std::lock_guard guard(q->lock);
    if (!q->tried) {
        // Set before the load, so a failed load is final for the process and later calls return
        // null without another attempt.
        q->tried = true;
        try {
            // The folder comes from the address of a function in this library, so the working
            // directory plays no part in it.
            auto library = std::make_unique<platform::DynLib>(
                "libQuodex.so", platform::folderOfAddress(reinterpret_cast<const void*>(&CorvexGetInterface)));
            q->create = library->function<CreateInterfaceFn>("CreateInterface");
            // Stored only after the function was found; on a DynLibError the local pointer lets
            // the library go and create is null.
            q->library = std::move(library);
        } catch (const platform::DynLibError&) {  // no map manager to hand out: callers get E_NOINTERFACE
            q->create = nullptr;
        }
    }
    return q->create;
}

}  // namespace
}  // namespace corvex

TARSK_COM_API void CorvexSetAffinityReport(void (*report)(const char* what)) { platform::setAffinityReport(report); }

TARSK_COM_API HRESULT CorvexGetInterface(const GUID* iid, void** out) {
    if (!out)
        return E_POINTER;
    if (!iid)
        return E_NOINTERFACE;
    try {
        if (IsEqualGUID(iid, &IID_SecurityDirectory)) {
            auto* directory = new corvex::SecurityDirectory;
            directory->AddRef();
            *out = static_cast<ISecurityDirectory*>(directory);
            return S_OK;
        }
        // Identifiers other than the directory's are passed on unchanged, and the other factory's
        // result goes back to the caller as it is.
        corvex::CreateInterfaceFn create = corvex::QuodexFactory();
        return create ? create(iid, out) : E_NOINTERFACE;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {  // nothing crosses the C interface
        return E_FAIL;
    }
}
