#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

// The user's layout of the terminal: master windows with their start-up
// commands, the monitors they stand on, and which windows follow the
// security code of a main window. Stored in init.dat in the user's folder.

// One start-up command of a master page.
class TZrCmdItem {
public:
    std::uint32_t FID = 0;
    TStringList FParams;  // lines "name=value"
    std::uint32_t ID() const { return FID; }
    int ParamCount() const { return static_cast<int>(FParams.size()); }
};

class TZrLayoutInfo;

// One master page; owns its command items.
class TZrMPInfoItem {
public:
    explicit TZrMPInfoItem(TZrLayoutInfo* AOwner) : FOwner(AOwner) {}
    int _Index() const;
    void Clear() {
        while (!FCmds.empty())
            FCmds.pop_back();
    }
    void AddCmdItem(std::unique_ptr<TZrCmdItem> ACmdItem) { FCmds.push_back(std::move(ACmdItem)); }
    TZrCmdItem* GetCmdItem(int Index) const;
    int CmdCount() const { return static_cast<int>(FCmds.size()); }

private:
    TZrLayoutInfo* FOwner;
    std::vector<std::unique_ptr<TZrCmdItem>> FCmds;
};

// One monitor: the master pages placed on it (not owned).
class TZrMonitorItem {
public:
    explicit TZrMonitorItem(TZrLayoutInfo* AOwner) : FOwner(AOwner) {}
    int _Index() const;
    void Clear() { FMPList.clear(); }
    void AddMP(TZrMPInfoItem* AMPItem) { FMPList.push_back(AMPItem); }
    void RemoveMP(TZrMPInfoItem* AMPInfo);
    int IndexOfMP(const TZrMPInfoItem* AMPInfo) const;
    TZrMPInfoItem* GetMPItem(int Index) const;
    int MPCount() const { return static_cast<int>(FMPList.size()); }

private:
    TZrLayoutInfo* FOwner;
    std::vector<TZrMPInfoItem*> FMPList;
};

class TZrLayoutInfo {
public:
    TZrLayoutInfo() = default;
    TZrLayoutInfo(const TZrLayoutInfo&) = delete;
    TZrLayoutInfo& operator=(const TZrLayoutInfo&) = delete;

    void Clear();
    TZrMPInfoItem* AddMPItem();
    TZrMonitorItem* AddMonitorItem();
    TZrMPInfoItem* GetMPItem(int Index) const;
    TZrMonitorItem* GetMonitor(int Index) const;
    // Frees the item; its placements on the monitors go with it.
    void RemoveMPItem(TZrMPInfoItem* AItem);
    void RemoveMPItemByIndex(int AIndex);
    void RemoveMonitor(TZrMonitorItem* AMonitor);
    void RemoveMonitorByIndex(int AIndex);
    // Index of the first monitor holding the master page, -1 when none.
    int GetMoniterIndexByMP(const TZrMPInfoItem* AMPInfo) const;
    int MPCount() const { return static_cast<int>(FMPList.size()); }
    int MonitorCount() const { return static_cast<int>(FMonitors.size()); }
    int IndexOfMP(const TZrMPInfoItem* AItem) const;
    int IndexOfMonitor(const TZrMonitorItem* AItem) const;

    // Adds or removes monitor items until there are AMonitorCount; a monitor
    // item removed takes the master pages placed on it along.
    void FitToMonitors(int AMonitorCount);

    std::vector<std::uint8_t> MPBindInfo;

private:
    std::vector<std::unique_ptr<TZrMPInfoItem>> FMPList;
    std::vector<std::unique_ptr<TZrMonitorItem>> FMonitors;
};

class TZrLayoutInfoReader {
public:
    // The user's layout, fitted to the monitors present (the shell counts
    // them); the default layout when the file is missing or holds no master
    // page. Never raises: a damaged file gives what could be read before the
    // damage, unfitted.
    static std::unique_ptr<TZrLayoutInfo> ReadLayoutInfo(const std::string& AUserId, int AMonitorCount);
    // The same from the bytes of a file.
    static std::unique_ptr<TZrLayoutInfo> ReadLayoutBytes(const std::string& ABytes, int AMonitorCount);
    // One monitor item per monitor, one empty master page on the first.
    static std::unique_ptr<TZrLayoutInfo> DefaultLayout(int AMonitorCount);
};

class TZrLayoutInfoWriter {
public:
    // Replaces the user's init.dat; raises EWriteError when it cannot (the
    // user's folder missing, or a count above 255 that the format cannot hold).
    static void WriteLayoutInfo(const std::string& AUserId, const TZrLayoutInfo& ALayoutInfo);
    static std::string LayoutBytes(const TZrLayoutInfo& ALayoutInfo);
};

namespace core {
// The path of init.dat for a user.
std::string LayoutFileName(const std::string& AUserId);
}  // namespace core
