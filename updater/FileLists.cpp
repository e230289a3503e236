#include "updater/FileLists.h"

#include <cctype>

#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "updater/LevelLog.h"
#include "updater/ListTrust.h"
#include "updater/XmlDocument.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

std::optional<std::int64_t> parseSize(std::string_view text) {
    const auto v = ParseSerial(text);
    if (!v || *v > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

std::optional<std::string> parseSha256(std::string_view text) {
    if (text.size() != 64)
        return std::nullopt;
    std::string lower;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// One reading of a list: the document and the run log, and whether a value
// in it was refused.
class ListReader {
public:
    ListReader(LevelLog& log) : log_(log) {}

    bool load(std::string_view bytes) {
        std::string text, report;
        std::uint32_t flags = 0;
        if (!CXmlDocument::LoadBytes(bytes, text, report, flags) || !doc_.SetText(text)) {
            log_.LogMessage(LOG_ERROR, kRunLogTag, "Load file failed!");
            return false;
        }
        return true;
    }

    std::optional<std::uint64_t> serial() {
        doc_.ResetPos();
        const std::string text = doc_.FindElement() ? doc_.GetAttribute(doc_.CurrentPos(), "serial") : std::string();
        const auto serial = ParseSerial(text);
        if (!serial)
            refuse("The serial(%s) of the list is not valid!", text);
        return serial;
    }

    bool path(const std::string& text) {
        if (SplitListPath(text))
            return true;
        refuse("The path(%s) in the list is refused!", text);
        return false;
    }

    // `systemFiles` into `files`; false when the section is missing.
    bool readFiles(std::vector<CFileStruct>& files, bool withUrl) {
        doc_.ResetPos();
        if (!doc_.FindChildElement("systemFiles"))
            return false;
        log_.LogMessage(LOG_TRACE, kRunLogTag, "Find the systemFiles label");
        doc_.EnterElement();
        while (doc_.FindChildElement("file")) {
            const std::uint32_t p = doc_.ChildPos();
            CFileStruct f;
            f.lastModifyDate = doc_.GetAttribute(p, "lastModifyDate");
            const std::string sizeText = doc_.GetAttribute(p, "size");
            f.md5 = doc_.GetAttribute(p, "md5");
            const std::string shaText = doc_.GetAttribute(p, "sha256");
            f.file = doc_.GetChildData();
            if (withUrl) {
                f.compressedName = f.file + ".bz2";
                f.urlPath = f.compressedName;
                for (char& c : f.urlPath)
                    if (c == '\\')
                        c = '/';
            }
            const auto size = parseSize(sizeText);
            const auto sha = parseSha256(shaText);
            if (size && sha) {
                f.size = *size;
                f.sha256 = *sha;
            } else {
                refused_ = true;
                log_.LogMessage(LOG_ERROR, kRunLogTag, "The size(%s) or sha256(%s) of the file(%s) is not valid!",
                                sizeText.c_str(), shaText.c_str(), f.file.c_str());
            }
            path(f.file);
            log_.LogMessage(LOG_TRACE, kRunLogTag, "file = %s, lastModifyDate = %s, size = %lld, md5 = %s",
                            f.file.c_str(), f.lastModifyDate.c_str(), static_cast<long long>(f.size), f.md5.c_str());
            files.push_back(std::move(f));
        }
        doc_.LeaveElement();
        return true;
    }

    CXmlDocument& doc() { return doc_; }
    bool refused() const { return refused_; }

    void refuse(const char* format, const std::string& value) {
        refused_ = true;
        log_.LogMessage(LOG_ERROR, kRunLogTag, format, value.c_str());
    }

private:
    LevelLog& log_;
    CXmlDocument doc_;
    bool refused_ = false;
};

// A shortcut's name as the language picks it.
std::string shortcutName(CXmlDocument& doc, std::uint32_t p, int languageCode) {
    return doc.GetAttribute(p, languageCode == 11 ? "cnName" : "enName");
}

void readShortcuts(ListReader& r, UpdateContext& c, LevelLog& log, const char* element,
                   std::vector<CShortcutsStruct>& into) {
    CXmlDocument& doc = r.doc();
    while (doc.FindChildElement(element)) {
        const std::uint32_t p = doc.ChildPos();
        CShortcutsStruct s;
        s.fileName = shortcutName(doc, p, c.languageCode);
        s.path = doc.GetAttribute(p, "path");
        s.icon = doc.GetAttribute(p, "icon");
        s.args = doc.GetAttribute(p, "args");
        log.LogMessage(LOG_TRACE, kRunLogTag, "fileName = %s, path = %s, icon = %s, args = %s", s.fileName.c_str(),
                       s.path.c_str(), s.icon.c_str(), s.args.c_str());
        // A shortcut is one file in a shortcut folder; what it starts and
        // shows lies in the installation.
        if (!s.fileName.empty() && !IsOneFileName(s.fileName))
            r.refuse("The shortcut name(%s) in the list is refused!", s.fileName);
        for (const std::string* rel : {&s.path, &s.icon})
            if (!rel->empty())
                r.path(*rel);
        into.push_back(std::move(s));
    }
}

}  // namespace

fs::path SignatureFileOf(const fs::path& list) { return fs::path(list.string() + kSignatureSuffix); }

std::optional<std::string> ReadSignedList(const fs::path& list, const fs::path& publicKey, std::int64_t maxBytes) {
    if (maxBytes < 0)
        return std::nullopt;
    auto bytes = platform::file::readFile(list, static_cast<std::size_t>(maxBytes));
    if (!bytes)
        return std::nullopt;
    const auto signature = platform::file::readFile(SignatureFileOf(list), kListSignatureBytes);
    if (!signature || !VerifyListSignature(*bytes, *signature, publicKey))
        return std::nullopt;
    return bytes;
}

int ReadServerFileList(std::string_view bytes, const fs::path& path, UpdateContext& c, LevelLog& log) {
    log.LogMessage(LOG_INFO, kRunLogTag, "The __sysfilelist_2.server.xml file path is %s", path.c_str());
    ListReader r(log);
    if (!r.load(bytes))
        return -1;
    int result = 1;
    c.serverSerial = r.serial().value_or(0);
    CXmlDocument& doc = r.doc();

    doc.ResetPos();
    if (doc.FindChildElement("systemDirectory")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the systemDirectory label");
        doc.EnterElement();
        while (doc.FindChildElement("dir")) {
            CSysDirStruct d;
            d.dir = doc.GetChildData();
            const std::string canDelete = platform::text::asciiUpper(doc.GetAttribute(doc.ChildPos(), "canDelete"));
            d.canDel = canDelete == "TRUE";
            if (!canDelete.empty() && canDelete != "TRUE" && canDelete != "FALSE")
                log.LogMessage(LOG_ERROR, kRunLogTag, "Read the canDelete attribute value(%s) is wrong!",
                               canDelete.c_str());
            log.LogMessage(LOG_TRACE, kRunLogTag, "dir = %s, canDel = %d", d.dir.c_str(), d.canDel ? 1 : 0);
            r.path(d.dir);
            c.serverDirs.push_back(std::move(d));
        }
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the systemDirectory label!");
    }

    if (!r.readFiles(c.serverFiles, true)) {
        log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the systemFiles label!");
        result = -1;
    }

    doc.ResetPos();
    if (doc.FindChildElement("notDelFiles")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the notDelFiles label");
        doc.EnterElement();
        while (doc.FindChildElement("file")) {
            const std::string file = platform::text::asciiUpper(doc.GetChildData());
            log.LogMessage(LOG_TRACE, kRunLogTag, "file = %s", file.c_str());
            r.path(file);
            c.notDelFiles.push_back(file);
        }
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the notDelFiles label!");
    }

    doc.ResetPos();
    if (doc.FindChildElement("actions")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the actions label");
        doc.EnterElement();
        if (doc.FindChildElement("shortCuts")) {
            log.LogMessage(LOG_TRACE, kRunLogTag, "Find the shortCuts label");
            doc.EnterElement();
            if (doc.FindChildElement("startMenu")) {
                c.startMenuName = shortcutName(doc, doc.ChildPos(), c.languageCode);
                if (!c.startMenuName.empty() && !IsOneFileName(c.startMenuName))
                    r.refuse("The start menu name(%s) in the list is refused!", c.startMenuName);
            }
            readShortcuts(r, c, log, "create", c.createShortcuts);
            readShortcuts(r, c, log, "remove", c.removeShortcuts);
            doc.LeaveElement();
        } else {
            log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the shortCuts label!");
        }
        if (doc.FindChildElement("registerDll")) {
            log.LogMessage(LOG_TRACE, kRunLogTag, "Find the registerDll label");
            doc.EnterElement();
            while (doc.FindChildElement("dll")) {
                c.registerDlls.push_back(doc.GetChildData());
                log.LogMessage(LOG_TRACE, kRunLogTag, "dll = %s", c.registerDlls.back().c_str());
            }
            doc.LeaveElement();
        } else {
            log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the registerDll label!");
        }
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the actions label!");
    }
    return r.refused() ? -1 : result;
}

int ReadLocalFileList(std::string_view bytes, const fs::path& path, UpdateContext& c, LevelLog& log) {
    log.LogMessage(LOG_INFO, kRunLogTag, "The __sysfilelist_2.local.xml file path is %s", path.c_str());
    ListReader r(log);
    if (!r.load(bytes))
        return -1;
    c.localSerial = r.serial().value_or(0);
    if (!r.readFiles(c.localFiles, false)) {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the systemFiles label!");
        return -1;
    }
    return r.refused() ? -1 : 1;
}

}  // namespace updater
