#pragma once

// TUserLineSerialize: the user lines of one security and pane, per bar cycle
// and pane type (group key "<cycle><pane type>", e.g. 11201001), kept as
// snapshots and stored in "userline/<code><index name>.lne" under the
// frame's configuration folder. The file name is the code escaped as the
// quote layer escapes codes, so no code reaches outside "userline"; a save
// replaces the file whole, so a failed write loses nothing. Not synchronised:
// one thread at a time.

#include "quotes/charts/lines/UUserLine.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace widgets {
class TGraphicsFrameEx;
class TGraphicsObject;
class TLineMgr;
}  // namespace widgets

namespace quotes::charts::lines {

class TUserLineSerialize {
public:
    explicit TUserLineSerialize(widgets::TGraphicsObject* AOwner);
    ~TUserLineSerialize();
    TUserLineSerialize(const TUserLineSerialize&) = delete;
    TUserLineSerialize& operator=(const TUserLineSerialize&) = delete;

    // Empties the groups; ids keep counting on.
    void Clear();
    // The next line id.
    int Add() { return m_nId++; }
    std::unique_ptr<TUserLine> CreateUserLine(int nType) const;

    // Reads the code's file (when present) into the groups. A group key read
    // twice keeps the first group; a damaged file keeps the whole groups
    // before the damage. False when nothing could be read.
    bool Load(const std::string& strCode);
    // Writes every group, or removes the file when none is held.
    bool Save(const std::string& strCode);
    // Adds copies of the group's lines to lineMgr (shown, owned by it).
    bool LoadLines(int nCircleType, int nIndexType, widgets::TLineMgr& lineMgr);
    // Replaces the group by copies of lineMgr's lines; an empty manager
    // leaves no group.
    bool SaveLines(int nCircleType, int nIndexType, widgets::TLineMgr& lineMgr);

    static std::string GroupKey(int nCircleType, int nIndexType);
    // The line file of a code, empty when there is no folder or no code.
    std::filesystem::path FileOf(const std::string& strCode) const;
    std::filesystem::path Folder() const;

    const std::string& UserID() const { return FUserID; }
    void SetUserID(const std::string& v) { FUserID = v; }
    const std::string& Code() const { return FCode; }
    void SetCode(const std::string& v) { FCode = v; }
    const std::string& IndexName() const { return FIndexName; }
    void SetIndexName(const std::string& v) { FIndexName = v; }
    widgets::TGraphicsFrameEx* ParentFrame() const { return FParentFrame; }
    void SetParentFrame(widgets::TGraphicsFrameEx* v) { FParentFrame = v; }
    // The configuration folder when no frame gives one (tools and tests).
    void SetConfigPath(const std::filesystem::path& v) { FConfigPath = v; }

    int GroupCount() const { return static_cast<int>(m_lstLinesGroup.size()); }
    const widgets::TLineMgr* Group(const std::string& key) const;

private:
    std::string FUserID;
    std::string FCode;
    std::string FIndexName;
    widgets::TGraphicsFrameEx* FParentFrame = nullptr;
    std::filesystem::path FConfigPath;
    widgets::TGraphicsObject* FParent;
    std::map<std::string, std::unique_ptr<widgets::TLineMgr>> m_lstLinesGroup;
    int m_nId = 0;
};

}  // namespace quotes::charts::lines
