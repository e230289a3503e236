#include "updater/ReferenceFile.h"

#include "updater/LevelLog.h"
#include "updater/XmlDocument.h"

namespace fs = std::filesystem;

namespace updater {
namespace {

void addShortcuts(CXmlDocument& doc, const char* element, const std::vector<CShortcutsStruct>& list) {
    for (const CShortcutsStruct& s : list) {
        doc.AddElement(element);
        const std::uint32_t p = doc.CurrentPos();
        doc.SetAttribute(p, "fileName", s.fileName);
        doc.SetAttribute(p, "path", s.path);
        doc.SetAttribute(p, "icon", s.icon);
    }
}

void readShortcuts(CXmlDocument& doc, LevelLog& log, const char* element, std::vector<CShortcutsStruct>& into) {
    while (doc.FindChildElement(element)) {
        const std::uint32_t p = doc.ChildPos();
        CShortcutsStruct s{doc.GetAttribute(p, "fileName"), doc.GetAttribute(p, "path"), doc.GetAttribute(p, "icon"),
                           doc.GetAttribute(p, "args")};
        log.LogMessage(LOG_TRACE, kRunLogTag, "fileName = %s, path = %s, icon = %s, args = %s", s.fileName.c_str(),
                       s.path.c_str(), s.icon.c_str(), s.args.c_str());
        into.push_back(std::move(s));
    }
}

}  // namespace

int WriteReferenceFile(const fs::path& path, const ReferenceContent& content) {
    CXmlDocument doc;
    doc.SetText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AddElement("referenceFile");
    doc.EnterElement();
    if (!content.copyFiles.empty()) {
        doc.AddElement("copyFiles");
        doc.EnterElement();
        for (const CFileStruct& f : content.copyFiles) {
            doc.AddElement("file", f.file);
            doc.SetAttribute(doc.CurrentPos(), "lastModifyDate", f.lastModifyDate);
        }
        doc.LeaveElement();
    }
    if (!content.deleteFiles.empty()) {
        doc.AddElement("deleteFiles");
        doc.EnterElement();
        for (const std::string& f : content.deleteFiles)
            doc.AddElement("file", f);
        doc.LeaveElement();
    }
    if (!content.registerDllFile.empty())
        doc.AddElement("registerDllFile", content.registerDllFile);
    if (!content.createShortcuts.empty() || !content.removeShortcuts.empty()) {
        doc.AddElement("shortcuts");
        doc.EnterElement();
        addShortcuts(doc, "create", content.createShortcuts);
        addShortcuts(doc, "remove", content.removeShortcuts);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    std::string report;
    std::uint32_t flags = doc.GetDocFlags();
    CXmlDocument::SaveFile(path, doc.GetText(), report, flags);
    return 1;
}

int ReadReferenceFile(const fs::path& path, UpdateContext& c, LevelLog& log) {
    log.LogMessage(LOG_INFO, kRunLogTag, "The ReferenceFile path is %s", path.c_str());
    std::string text, report;
    std::uint32_t flags = 0;
    CXmlDocument doc;
    if (!CXmlDocument::LoadFile(path, text, report, flags) || !doc.SetText(text)) {
        log.LogMessage(LOG_ERROR, kRunLogTag, "Load file failed!");
        return -1;
    }
    int result = 1;
    doc.ResetPos();
    if (doc.FindChildElement("copyFiles")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the copyFiles label");
        doc.EnterElement();
        while (doc.FindChildElement("file")) {
            CCopyFileStruct f;
            f.fileName = doc.GetChildData();
            f.lastModifyDate = doc.GetAttribute(doc.ChildPos(), "lastModifyDate");
            log.LogMessage(LOG_TRACE, kRunLogTag, "fileName = %s, lastModeifyDate = %s", f.fileName.c_str(),
                           f.lastModifyDate.c_str());
            c.copyList.push_back(std::move(f));
        }
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_ERROR, kRunLogTag, "Can't find the copyFiles label!");
        result = -1;
    }
    if (doc.FindChildElement("deleteFiles")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the deleteFiles label");
        doc.EnterElement();
        while (doc.FindChildElement("file")) {
            c.deleteList.push_back(doc.GetChildData());
            log.LogMessage(LOG_TRACE, kRunLogTag, "delfileName = %s,", c.deleteList.back().c_str());
        }
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the deleteFiles label!");
    }
    if (doc.FindChildElement("registerDllFile")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the registerDllFile label");
        c.registerDllFile = doc.GetChildData();
        log.LogMessage(LOG_TRACE, kRunLogTag, "regDllFile = %s,", c.registerDllFile.c_str());
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the registerDllFile label!");
    }
    if (doc.FindChildElement("shortcuts")) {
        log.LogMessage(LOG_TRACE, kRunLogTag, "Find the shortcuts label");
        doc.EnterElement();
        readShortcuts(doc, log, "create", c.pendingCreateShortcuts);
        readShortcuts(doc, log, "remove", c.pendingRemoveShortcuts);
        doc.LeaveElement();
    } else {
        log.LogMessage(LOG_WARN, kRunLogTag, "Can't find the shortcuts label!");
    }
    return result;
}

}  // namespace updater
