#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"

class TZrLogMgr;

// What the log-switch form shows and decides, without widgets: one row per
// named log of the log manager (its name, its own switch "打开"/"关闭", the
// switch in effect "开启"/"关闭", the action "打开日志"), the master switch and
// the caption of the button that flips it.
class TZrPlayLogModel {
public:
    struct Row {
        std::string name, own, effect, action;
    };
    enum class Colour { Default, Grey, Green, Red };

    explicit TZrPlayLogModel(ZrPtr<TZrLogMgr> AManager);

    const std::vector<Row>& Rows() const { return rows_; }
    bool MasterOpen() const { return master_; }
    // The action the master button offers: "关闭" while on, "打开" while off.
    std::string Button1Caption() const { return master_ ? "关闭" : "打开"; }
    const std::string& ConfigFile() const { return configFile_; }

    // The master button: flips the master switch.
    void OpenClick();
    // A click on column 1 of a row flips that log while the master is on;
    // false when nothing changed.
    bool ItemColumClick(int ARow, int AColumn);
    // Reads the configuration again; rows of new names are added.
    void Reload();
    // Forgets a log (no control calls it).
    void DeleteNode(const std::string& AName);
    // Today's file of a row's log.
    std::filesystem::path LogFileOf(int ARow) const;
    std::string CellText(int ARow, int AColumn) const;
    Colour CellColour(int ARow, int AColumn) const;

private:
    void Fill();
    ZrPtr<TZrLogMgr> mgr_;
    std::vector<Row> rows_;
    bool master_ = true;
    std::string configFile_;
};
