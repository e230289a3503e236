#include "core/functions/uZrFunctions.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "core/des/uZrEncrypt.h"
#include "core/http/UHttpCommIntf.h"
#include "core/xml/XmlHelpers.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"

extern char** environ;

namespace core {
namespace {

// Without control characters and blanks at either end.
std::string_view trimmed(std::string_view s) { return platform::text::trimControlsAndBlanks(s); }

// StrToInt: a 32-bit integer text, or EConvertError.
std::int32_t strToInt(std::string_view s) {
    s = trimmed(s);
    if (const std::optional<std::int32_t> v = platform::text::parseIntOrHex32(s))
        return *v;
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

// A field of a date or time: decimal digits only.
int dateField(std::string_view s, const std::string& bad) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos || s.size() > 9)
        throw EConvertError(bad);
    return strToInt(s);
}

// Days since 1899-12-30 of a civil date.
double functionsDaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = static_cast<long>(era) * 146097 + static_cast<long>(doe) - 719468;
    return static_cast<double>(days1970 + 25569);
}

std::vector<std::string> splitOn(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = s.find(sep, start);
        parts.emplace_back(
            trimmed(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos)
            break;
        start = at + 1;
    }
    return parts;
}

// Program and arguments of a command line; double quotes group.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any)
                args.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur.push_back(c);
            any = true;
        }
    }
    if (any)
        args.push_back(cur);
    return args;
}

}  // namespace

std::string TZrSplitList::Names(std::size_t index) const {
    const std::string& s = Strings.at(index);
    const auto at = s.find(NameValueSeparator);
    return at == std::string::npos ? std::string() : s.substr(0, at);
}

std::string TZrSplitList::ValueFromIndex(std::size_t index) const {
    const std::string& s = Strings.at(index);
    const auto at = s.find(NameValueSeparator);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

std::string TZrSplitList::Values(std::string_view name) const {
    for (std::size_t i = 0; i < Strings.size(); ++i)
        if (Strings[i].find(NameValueSeparator) != std::string::npos &&
            platform::text::asciiEqualNoCase(Names(i), name))
            return ValueFromIndex(i);
    return {};
}

bool TZrFunctions::CheckPhone(std::string_view phone) { return platform::text::parseInt64(trimmed(phone)).has_value(); }

bool TZrFunctions::CheckUserName(std::string_view name) {
    static constexpr std::string_view forbidden = " ;#@?+={}[]'\"|,*!%$^()&\\/:<>~`";
    return trimmed(name).find_first_of(forbidden) == std::string_view::npos;
}

std::int32_t TZrFunctions::CompareVersion(std::string_view v1, std::string_view v2) {
    while (!v1.empty() && !v2.empty()) {
        const auto d1 = v1.find('.');
        const auto d2 = v2.find('.');
        const std::int32_t a = strToInt(v1.substr(0, d1));
        const std::int32_t b = strToInt(v2.substr(0, d2));
        if (a != b)
            return a < b ? -1 : 1;
        v1 = d1 == std::string_view::npos ? std::string_view() : v1.substr(d1 + 1);
        v2 = d2 == std::string_view::npos ? std::string_view() : v2.substr(d2 + 1);
    }
    return 0;
}

bool TZrFunctions::DelDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    // Links are removed, never followed.
    std::filesystem::remove_all(path, ec);
    return false;
}

namespace {
void quietXmlError(void*, const char*, ...) {}
}  // namespace

namespace {

// The transform's output and whether the stylesheet writes UTF-8; empty
// when a file is missing or anything fails, which AError then says.
std::string TransformOutput(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile, bool& utf8,
                            std::string* AError = nullptr);

}  // namespace

std::string TZrFunctions::DoTransformText(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile,
                                          std::string* AError) {
    bool utf8 = true;
    std::string output = TransformOutput(xmlFile, xsltFile, utf8, AError);
    return utf8 ? output : platform::text::cp936ToUtf8(output);
}

std::string TZrFunctions::DoTransformAnsi(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile) {
    bool utf8 = true;
    std::string output = TransformOutput(xmlFile, xsltFile, utf8);
    if (output.empty())
        return {};
    if (utf8)
        output = platform::text::utf8ToCp936(output);
    std::string crlf;
    crlf.reserve(output.size() + output.size() / 32);
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r'))
            crlf += "\r\n";
        else
            crlf.push_back(output[i]);
    }
    return crlf;
}

std::string TZrFunctions::DoTransform(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile) {
    const std::string crlf = DoTransformAnsi(xmlFile, xsltFile);
    if (crlf.empty())
        return {};
    std::filesystem::path html = xmlFile;
    html.replace_extension(".html");
    std::ofstream out(html, std::ios::binary | std::ios::trunc);
    if (!out.write(crlf.data(), static_cast<std::streamsize>(crlf.size())))
        return {};
    return html.string();
}

namespace {

std::string TransformOutput(const std::filesystem::path& xmlFile, const std::filesystem::path& xsltFile, bool& utf8,
                            std::string* AError) {
    const auto fail = [AError](const std::string& AWhat, const std::filesystem::path& AFile) {
        if (AError)
            *AError = AWhat + AFile.filename().string();
    };
    if (AError)
        AError->clear();
    // Parser and transform messages go nowhere: the result says whether it worked.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        xmlSetGenericErrorFunc(nullptr, quietXmlError);
        xsltSetGenericErrorFunc(nullptr, quietXmlError);
    });
    std::error_code ec;
    if (!std::filesystem::is_regular_file(xmlFile, ec) || !std::filesystem::is_regular_file(xsltFile, ec))
        return {};
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadFile(xmlFile.c_str(), nullptr, options);
    xmlDocPtr styleDoc = doc ? xmlReadFile(xsltFile.c_str(), nullptr, options) : nullptr;
    xsltStylesheetPtr style = styleDoc ? xsltParseStylesheetDoc(styleDoc) : nullptr;
    if (!style && styleDoc)
        xmlFreeDoc(styleDoc);
    if (!doc)
        fail("数据文件不是可读的 XML：", xmlFile);
    else if (!style)
        fail("转换文件不是可读的 XSLT：", xsltFile);
    std::string output;
    utf8 = true;
    if (style) {
        // Stylesheets may not read or write files or the network.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltTransformContextPtr ctxt = xsltNewTransformContext(style, doc);
        if (ctxt && xsltSetCtxtSecurityPrefs(prefs, ctxt) == 0) {
            xmlDocPtr result = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, ctxt);
            if (result && ctxt->state == XSLT_STATE_OK) {
                xmlChar* bytes = nullptr;
                int len = 0;
                if (xsltSaveResultToString(&bytes, &len, result, style) == 0 && bytes)
                    output.assign(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(len));
                else
                    fail("转换结果无法写出：", xsltFile);
                xmlFree(bytes);
                if (style->encoding &&
                    !platform::text::asciiEqualNoCase(reinterpret_cast<const char*>(style->encoding), "UTF-8"))
                    utf8 = false;
            }
            if (!result || ctxt->state != XSLT_STATE_OK)
                fail("转换失败：", xsltFile);
            if (result)
                xmlFreeDoc(result);
        } else {
            fail("转换无法开始：", xsltFile);
        }
        if (ctxt)
            xsltFreeTransformContext(ctxt);
        xsltFreeSecurityPrefs(prefs);
        xsltFreeStylesheet(style);
    }
    if (doc)
        xmlFreeDoc(doc);
    return output;
}

}  // namespace

std::int32_t TZrFunctions::FindMSPosition(std::string_view data) { return FindAnswerMarker(data); }

namespace {
// How many enciphered bytes a marked answer may announce beyond those that
// came (they are taken as zero).
constexpr std::size_t kMaxMissingPayload = 64 * 1024;
}  // namespace

bool TZrFunctions::ExtractDESData(std::string_view data, std::string_view key, std::string& oResult,
                                  std::string& oMsg) {
    oResult.clear();
    oMsg.clear();
    const std::int32_t at = FindMSPosition(data);
    if (at == 0) {
        oMsg = "数据流验证失败";
        return false;
    }
    try {
        if (data.size() - static_cast<std::size_t>(at) < 4)
            throw EReadError("short");
        std::int32_t n;
        std::memcpy(&n, data.data() + at, 4);
        if (n < 0)
            throw EReadError("negative length");
        // Bytes missing at the end of the data stay zero; a length far
        // beyond the bytes that came is a broken answer, not one to spend
        // gigabytes and minutes deciphering zeros for.
        const std::size_t present = data.size() - at - 4;
        if (static_cast<std::size_t>(n) > present + kMaxMissingPayload)
            throw EReadError("length beyond the data");
        TEncryedBuffer bytes(static_cast<std::size_t>(n), 0);
        const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(n), present);
        if (available > 0)  // an empty buffer has no address to copy to
            std::memcpy(bytes.data(), data.data() + at + 4, available);
        oResult = platform::text::cp936ToUtf8(TZrEncrypt::InfoDecodeArray(bytes, platform::text::utf8ToCp936(key)));
        return true;
    } catch (const std::exception&) {
        oResult.clear();
        oMsg = "数据解密失败";
        return false;
    }
}

bool TZrFunctions::ExtractZIPData(std::string_view data, std::string& oMsg, std::size_t* position) {
    const std::int32_t at = FindMSPosition(data);
    if (at != 0 && data.size() - static_cast<std::size_t>(at) >= 4) {
        std::int32_t n;
        std::memcpy(&n, data.data() + at, 4);
        if (n == 1) {
            if (position)
                *position = static_cast<std::size_t>(at) + 4;
            return true;
        }
    }
    oMsg = "数据流验证失败";
    return false;
}

std::string TZrFunctions::FileVersion(const std::filesystem::path&) { return "unknown"; }

TDateTime TZrFunctions::GetDateTimeFromStr(std::string_view text, std::string_view dateFormat,
                                           std::string_view timeFormat) {
    const std::string bad = "'" + std::string(text) + "' is not a valid date and time";
    text = trimmed(text);
    const auto blank = text.find(' ');
    std::string_view datePart = text.substr(0, blank);
    std::string_view timePart = blank == std::string_view::npos ? std::string_view() : trimmed(text.substr(blank));
    if (blank == std::string_view::npos && datePart.find(':') != std::string_view::npos) {
        timePart = datePart;  // a time alone
        datePart = {};
    }
    double result = 0;
    if (!datePart.empty()) {
        // The order of the fields follows the first letters of the format.
        std::string order;
        for (char c : dateFormat) {
            const char l = platform::text::asciiLower(c);
            if ((l == 'y' || l == 'm' || l == 'd') && order.find(l) == std::string::npos)
                order.push_back(l);
        }
        if (order.size() != 3)
            order = "ymd";
        const auto parts = splitOn(datePart, '-');
        if (parts.size() != 3)
            throw EConvertError(bad);
        int y = 0, m = 0, d = 0;
        for (int i = 0; i < 3; ++i)
            (order[i] == 'y' ? y : order[i] == 'm' ? m : d) = dateField(parts[i], bad);
        static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > monthDays[m - 1] + (m == 2 && leap))
            throw EConvertError(bad);
        result = functionsDaysFromCivil(y, m, d);
    }
    (void)timeFormat;  // times always read as hours, minutes and optional seconds
    if (!timePart.empty()) {
        const auto parts = splitOn(timePart, ':');
        if (parts.size() < 2 || parts.size() > 3)
            throw EConvertError(bad);
        const int h = dateField(parts[0], bad);
        const int n = dateField(parts[1], bad);
        const int s = parts.size() == 3 ? dateField(parts[2], bad) : 0;
        if (h > 23 || n > 59 || s > 59)
            throw EConvertError(bad);
        result += (h * 3600 + n * 60 + s) / 86400.0;
    }
    if (datePart.empty() && timePart.empty())
        throw EConvertError(bad);
    return result;
}

std::unique_ptr<pugi::xml_document> TZrFunctions::GetXmlDoc(std::string_view xmlText) {
    auto doc = CreateXMLDOMDocument();
    if (!loadXmlText(*doc, xmlText))
        return nullptr;
    return doc;
}

bool TZrFunctions::IsExecutableRunning(const std::filesystem::path& file) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
        if (!ec && platform::text::asciiEqualNoCase(exe.string(), file.string()))
            return true;
    }
    return false;
}

std::uint32_t TZrFunctions::RunProcess(const std::string& commandLine, const std::filesystem::path& runDirectory,
                                       bool wait) {
    std::vector<std::string> args = splitCommandLine(commandLine);
    if (args.empty())
        return 0;
    // The program as the configuration names it: an absolute path, or one
    // in the installation's program folder; never whatever PATH finds.
    std::filesystem::path program = platform::paths::fromWindowsPath(args[0]);
    if (program.is_relative())
        program = platform::paths::binDir() / program;
    args[0] = program.string();
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!runDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, runDirectory.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return 0;
    int status = 0;
    if (!wait) {
        // Nobody waits for it here: a thread of its own does, so it leaves
        // no zombie behind when it ends.
        std::thread([pid] {
            int ignored = 0;
            while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {}
        }).detach();
        return 1;
    }
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A program that cannot run in that folder is "could not start".
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return 0;
    return WIFEXITED(status) ? static_cast<std::uint32_t>(WEXITSTATUS(status)) : 0;
}

void TZrFunctions::SplitServerPort(std::string_view src, std::string& oServer, std::int32_t& oPort) {
    oServer.clear();
    oPort = 80;
    const auto scheme = src.find("http://");
    if (scheme != std::string_view::npos)
        src = src.substr(scheme + 7);
    src = src.substr(0, src.find('/'));
    const auto colon = src.find(':');
    if (colon == std::string_view::npos) {
        oServer = std::string(src);
        return;
    }
    oServer = std::string(src.substr(0, colon));
    oPort = platform::text::parseInt32(trimmed(src.substr(colon + 1))).value_or(80);
}

TZrSplitList TZrFunctions::SplitStr(std::string_view source, char splitChar, char nameSplitChar) {
    TZrSplitList list;
    list.NameValueSeparator = nameSplitChar;
    list.Strings = platform::text::splitDelimited(source, splitChar);
    return list;
}

std::string NewGuidText() {
    unsigned char b[16] = {};
    if (RAND_bytes(b, sizeof b) != 1)
        throw Exception("no random bytes for a GUID");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

bool StartTradingProgram(const std::filesystem::path& AProgram, const std::vector<std::string>& AArguments,
                         std::string& AError) {
    const std::string program = AProgram.string();
    const std::string folder = AProgram.parent_path().string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int rc = folder.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    if (rc == 0) {
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& a : AArguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        AError = std::strerror(rc);
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace core
