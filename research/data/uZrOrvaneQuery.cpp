#include "research/data/uZrOrvaneQuery.h"

#include "core/datetime/ServerClock.h"
#include "core/des/uZrEncrypt.h"
#include "platform/text/Text.h"

#include <cstdio>

namespace research {

namespace {

// Fills each "%s" of the format with the next value, in order.
std::string Fill(std::string_view AFormat, const std::vector<std::string>& AValues) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < AFormat.size(); ++i) {
        if (AFormat[i] == '%' && i + 1 < AFormat.size() && AFormat[i + 1] == 's') {
            if (next < AValues.size())
                out += AValues[next];
            ++next;
            ++i;
        } else {
            out += AFormat[i];
        }
    }
    return out;
}

constexpr const char* kCommon = "type=%s&u=%s&bindserver=%s&usertype=%s&key=%s";

}  // namespace

bool IsPlovanRole(std::string_view ARole) { return platform::text::asciiEqualNoCase(ARole, "Plovan"); }

std::string OrvaneQuery(std::uint32_t ARequestID, const TOrvaneQueryFields& F, const std::vector<std::string>& AParams,
                        bool APlovan) {
    const auto p = [&](std::size_t i) { return i < AParams.size() ? AParams[i] : std::string(); };
    const auto type = [&](const char* ordinary, const char* plovan) {
        return std::string(APlovan && plovan ? plovan : ordinary);
    };
    const std::string& u = F.User;
    const std::string& bs = F.BindServer;
    const std::string& ut = F.UserType;
    const std::string& key = F.TimeKey;
    switch (ARequestID) {
        case 500:
        case 501: {
            const std::string code = p(0).empty() ? F.SecurityID : p(0);
            return Fill("type=%s&zelmcode=%s&u=%s&bindserver=%s&usertype=%s&key=%s",
                        {ARequestID == 500 ? type("46", "6") : type("48", "8"), code, u, bs, ut, key});
        }
        case 502:
        case 503:
            return Fill(std::string(kCommon) + "&zelmcode=%s",
                        {ARequestID == 502 ? "20" : "27", u, bs, ut, key, F.SecurityID});
        case 504:
            return Fill("type=%s&time=%s&u=%s&bindserver=%s&usertype=%s&key=%s",
                        {type("47", "7"), "notime", u, bs, ut, key});
        case 505: {
            const std::string pages = APlovan ? "&rowcount=%s&page=%s&id=%s" : "&pagecount=%s&pageno=%s&id=%s";
            const std::string head = "type=%s&w=%s&u=%s&bindserver=%s&usertype=%s&key=%s" + pages;
            if (p(0).empty())
                return Fill(head, {type("42", "3"), "", u, bs, ut, key, p(1), p(2), F.SecurityID});
            return Fill(head + "&begin=%s&end=%s&level=%s",
                        {type("42", "3"), p(0), u, bs, ut, key, p(1), p(2), p(3), p(4), p(5), p(6)});
        }
        case 506:
            return Fill("type=%s&id=%s&u=%s&bindserver=%s&usertype=%s&key=%s", {type("43", "4"), p(0), u, bs, ut, key});
        case 507:
            return Fill(std::string(kCommon) + "&d=%s&w=%s&t=%s", {type("44", "30"), u, bs, ut, key, p(0), p(1), p(2)});
        case 508:
            return Fill(std::string(kCommon) + (APlovan ? "&d=%s&w=%s&t=%s&c=%s" : "&d=%s&w=%s&t=%s&zelmcode=%s"),
                        {type("45", "31"), u, bs, ut, key, p(0), p(1), p(2), p(3)});
        case 512:
            return Fill("type=%s&wt=%s&u=%s&bindserver=%s&usertype=%s&key=%s", {type("41", "1"), p(0), u, bs, ut, key});
        case 513:
        case 516:
        case 519:
            return Fill(kCommon, {ARequestID == 513 ? "13" : ARequestID == 516 ? "14" : "17", u, bs, ut, key});
        case 514:
        case 515:
            return Fill(std::string(kCommon) + "&zelmcode=%s", {ARequestID == 514 ? "19" : "18", u, bs, ut, key, p(0)});
        case 517:
            return Fill(std::string(kCommon) + "&pa=%s&pn=%s&ut=%s", {"15", u, bs, ut, key, p(0), p(1), ut});
        case 518:
            return Fill("type=%s&u=%s&bindserver=%s&ut=%s&key=%s&pa=%s&pn=%s&ut=%s",
                        {"16", u, bs, ut, key, p(0), p(1), ut});
        default:
            return {};
    }
}

std::string OrvaneRadarQuery(const TOrvaneQueryFields& F, const std::string& ALastTime, bool APlovan) {
    return Fill(std::string(kCommon) + "&time=%s", {APlovan ? "7" : "47", F.User, F.BindServer, F.UserType, F.TimeKey,
                                                    ALastTime.empty() ? std::string("notime") : ALastTime});
}

std::string OrvaneTimeKey(std::chrono::system_clock::time_point AMoment) {
    using namespace std::chrono;
    const auto t = core::ServerTime(time_point_cast<seconds>(AMoment));
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{t - day};
    char key[16];
    std::snprintf(key, sizeof key, "%02u%02d%02d%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return key;
}

std::string OrvaneScript(std::string_view AQuery) {
    return std::string(kOrvanePath) + core::TZrEncrypt::InfoEncode(platform::text::utf8ToCp936(AQuery));
}

}  // namespace research
