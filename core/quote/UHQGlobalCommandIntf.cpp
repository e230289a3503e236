#include "core/quote/UHQGlobalCommandIntf.h"

#include <cstdint>
#include <mutex>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

using platform::text::asciiLower;
using platform::text::asciiUpper;

namespace {

constexpr std::uint32_t kInvokeWithParamsCommand = 2208;

struct Origin {
    std::string scheme;
    std::string host;  // lower case; may begin with "*." in a trusted entry
    int port = -1;
};

int defaultPort(const std::string& scheme) { return scheme == "https" ? 443 : scheme == "http" ? 80 : -1; }

// The origin of an absolute http(s) address; false for anything else.
bool parseOrigin(const std::string& url, Origin& o) {
    std::size_t sep = url.find("://");
    if (sep == std::string::npos)
        return false;
    o.scheme = asciiLower(url.substr(0, sep));
    if (o.scheme != "http" && o.scheme != "https")
        return false;
    std::size_t start = sep + 3;
    std::size_t end = url.find_first_of("/?#\\", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        o.host = asciiLower(authority.substr(0, close + 1));
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':')
                return false;
            port = authority.substr(close + 2);
        }
    } else {
        std::size_t colon = authority.find(':');
        o.host = asciiLower(authority.substr(0, colon));
        if (colon != std::string::npos)
            port = authority.substr(colon + 1);
    }
    if (o.host.empty())
        return false;
    if (port.empty()) {
        o.port = defaultPort(o.scheme);
    } else {
        const auto n = port.find_first_not_of("0123456789") == std::string::npos
                           ? platform::text::parseInteger(port, 0, 65535)
                           : std::nullopt;
        if (!n)
            return false;
        o.port = static_cast<int>(*n);
    }
    return true;
}

std::mutex& trustLock() {
    static std::mutex m;
    return m;
}
std::vector<Origin>& trusted() {
    static std::vector<Origin> v;
    return v;
}

bool commandHostMatches(const std::string& pattern, const std::string& host) {
    if (pattern.rfind("*.", 0) == 0) {
        std::string suffix = pattern.substr(1);  // ".domain"
        return host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    return pattern == host;
}

// Decimal digits with an optional sign, within 32 bits; false otherwise.
bool parseInt(const std::string& s, std::int64_t& out) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    if (i >= s.size() || s.size() - i > 10)
        return false;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    out = neg ? -v : v;
    return out >= INT32_MIN && out <= INT32_MAX;
}

// Whether the principal holds the rights of the command; a command without
// function ids is free to run.
bool mayRun(IZrContext* ctx, const TZrCommand* cmd) {
    if (!cmd || (cmd->FunctionID().empty() && cmd->FunctionId2().empty()))
        return true;
    ZrPtr<IZrPrincipal> principal = ctx->GetPrincipal();
    if (!principal)
        return false;
    return (!cmd->FunctionID().empty() && principal->IsAuthorized(cmd->FunctionID())) ||
           (!cmd->FunctionId2().empty() && principal->IsAuthorized(cmd->FunctionId2()));
}

// Runs `run` when the rights allow it; otherwise shows the refusal.
template <class F>
void runChecked(IZrContext* ctx, const TZrCommand* cmd, F run) {
    if (mayRun(ctx, cmd)) {
        run();
    } else {
        ctx->DoException(nullptr, EAuthorizationException(kNoRightsText));
    }
}

}  // namespace

void core::SetHQCommandTrustedOrigins(const std::vector<std::string>& AOrigins) {
    std::vector<Origin> parsed;
    for (const auto& entry : AOrigins) {
        Origin o;
        if (parseOrigin(entry, o))
            parsed.push_back(o);
    }
    std::lock_guard<std::mutex> g(trustLock());
    trusted() = std::move(parsed);
}

bool core::IsTrustedCommandOrigin(const std::string& AURL) {
    Origin o;
    if (!parseOrigin(AURL, o))
        return false;
    std::lock_guard<std::mutex> g(trustLock());
    for (const auto& t : trusted())
        if (t.scheme == o.scheme && t.port == o.port && commandHostMatches(t.host, o.host))
            return true;
    return false;
}

void CutAtSeparator(const std::string& ASeparator, std::string& AText, std::string& AHead) {
    std::size_t p = ASeparator.empty() ? std::string::npos : AText.find(ASeparator);
    if (p == std::string::npos) {
        AHead = AText;
        AText.clear();
        return;
    }
    AHead = AText.substr(0, p);
    AText = AText.substr(p + ASeparator.size());
}

void InvokeWithParams(const std::string& AText, IZrContext* AContext) {
    std::string rest = AText, head;
    CutAtSeparator(":", rest, head);
    std::string type;
    CutAtSeparator(";", rest, type);
    TZrParamInfo params;
    params.SetParam("TYPE", type);
    params.SetParam("ZELMCODES", rest);
    if (AContext)
        if (ZrPtr<IZrCommand> commands = AContext->GetCommands())
            commands->DoCommand(kInvokeWithParamsCommand, &params);
}

void ExecuteHQGlobalCommandText(IZrContext* AContext, std::string& AText, bool& AHandled) {
    if (!AContext)
        return;
    std::string s = asciiUpper(AText);
    if (s.find('!') == std::string::npos)
        return;
    // Only the maker's own pages may start terminal commands.
    if (!core::IsTrustedCommandOrigin(AText))
        return;
    std::string head;
    CutAtSeparator("!", s, head);
    std::string t;
    for (char c : s) {
        if (c == '[')
            c = '(';
        if (c == ']')
            c = ')';
        if (c == ')' || c == '\'')
            continue;
        t += c;
    }
    s = std::move(t);
    std::string verb;
    CutAtSeparator("(", s, verb);
    ZrPtr<IZrCommand> commands = AContext->GetCommands();

    if (verb == "PAGE") {
        std::string kind, code;
        CutAtSeparator(",", s, kind);
        CutAtSeparator(")", s, code);
        // Each kind passes the other one's page type: the pages served by the
        // maker's servers are written against exactly that.
        const char* pageType = kind == "KLINE" ? "Minute" : kind == "MINUTE" ? "KLine" : nullptr;
        if (!pageType)
            return;
        ZrPtr<IHQGlobalCommand> hq =
            zrCacheGet<IHQGlobalCommand>(AContext->GetCache().get(), core::kHQGlobalCommandKey);
        if (!hq)
            return;
        hq->CreateHQForm();
        hq->DoHQCommand("HQCMD_TECHANALYZE", {ZrVariant(code), ZrVariant(std::string(pageType))});
        AHandled = true;
        return;
    }
    if (!commands)
        return;
    if (verb == "COMMAND") {
        std::string number;
        CutAtSeparator(")", s, number);
        std::int64_t id = -1;
        if (!parseInt(number, id) || id < 0)
            return;
        const auto cid = static_cast<std::uint32_t>(id);
        runChecked(AContext, commands->GetCommandByID(cid), [&] { commands->DoCommand(cid, nullptr); });
        AHandled = true;
        return;
    }
    if (verb.find("INVOKEWITHPARMS") != std::string::npos) {
        runChecked(AContext, commands->GetCommandByID(kInvokeWithParamsCommand),
                   [&] { InvokeWithParams(verb, AContext); });
        AHandled = true;
        return;
    }
    runChecked(AContext, commands->GetCommandByName(verb), [&] { commands->DoCommand(verb, nullptr); });
    AHandled = true;
}
