// The decimal-point library: answers the unit code of (security code,
// field id) from the rules file CodeRule.cfg (format: CodeRule.md). The
// table is built once by the initialisation and only read afterwards, so
// concurrent look-ups need no lock.
#include "platform/Export.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <utility>

namespace fraxel {
namespace {

constexpr int32_t kAnyField = -1;

struct Rules {
    std::shared_mutex lock;
    std::map<std::pair<std::string, int32_t>, int32_t> units;  // (pattern, field) -> unit
};

Rules& rules() {
    static Rules r;
    return r;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool parse(std::istream& in, std::map<std::pair<std::string, int32_t>, int32_t>& out) {
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string pattern, field;
        if (!(words >> pattern) || pattern[0] == '#')
            continue;
        int32_t unit;
        if (!(words >> field >> unit))
            return false;
        int32_t id = kAnyField;
        if (field != "*") {
            // Not a field number: the caller learns through false. (This
            // library links nothing of ours: from_chars reads digits only.)
            const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), id);
            if (ec != std::errc() || end != field.data() + field.size() || id < 0 || id > 65535)
                return false;
        }
        out[{upper(pattern), id}] = unit;
    }
    return true;
}

}  // namespace
}  // namespace fraxel

TARSK_EXPORT uint8_t Fraxel_InitDecimalPointInformation(const char* path) {
    if (!path)
        return 0;
    std::ifstream in(path);
    if (!in)
        return 0;
    std::map<std::pair<std::string, int32_t>, int32_t> table;
    if (!fraxel::parse(in, table))
        return 0;
    fraxel::Rules& r = fraxel::rules();
    std::unique_lock guard(r.lock);
    r.units = std::move(table);
    return 1;
}

TARSK_EXPORT int32_t Fraxel_GetFactor(const char* code, int32_t fieldId) {
    fraxel::Rules& r = fraxel::rules();
    std::shared_lock guard(r.lock);
    std::string c = fraxel::upper(code ? code : "");
    size_t point = c.find('.');
    std::string suffix = point == std::string::npos ? std::string("*.") : "*" + c.substr(point);
    for (const std::string& pattern : {c, suffix, std::string("*")})
        for (int32_t id : {fieldId, fraxel::kAnyField}) {
            auto it = r.units.find({pattern, id});
            if (it != r.units.end())
                return it->second;
        }
    return 0;
}

TARSK_EXPORT int32_t Fraxel_GetFactors(const char* code, const int32_t* fieldIds, int32_t count, int32_t* units) {
    if (!fieldIds || !units || count <= 0)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        units[i] = Fraxel_GetFactor(code, fieldIds[i]);
    return count;
}

TARSK_EXPORT void Fraxel_FreeHashtableMemory() {
    fraxel::Rules& r = fraxel::rules();
    std::unique_lock guard(r.lock);
    r.units.clear();
}
