/*
 * Holds a terminal layout in memory and turns it into the bytes of init.dat and back. The layout
 * owns its master pages and monitors; a monitor only points to pages, so removing a page first
 * takes its placements away. The writer stores such a pointer as the page's index, and the reader
 * turns the index back into a pointer, which is why pages come before monitors in the file. Reader
 * and writer must keep the same order of fields, as the format has no tags or version.
 */
#include "core/layout/ZrMacroHelper.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/ZrBinarySerializer.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

using S = TZrBinarySerializer;

// --- items ------------------------------------------------------------------

int TZrMPInfoItem::_Index() const { return FOwner ? FOwner->IndexOfMP(this) : -1; }

TZrCmdItem* TZrMPInfoItem::GetCmdItem(int Index) const {
    return Index >= 0 && Index < CmdCount() ? FCmds[Index].get() : nullptr;
}

int TZrMonitorItem::_Index() const { return FOwner ? FOwner->IndexOfMonitor(this) : -1; }

// Takes out only the first placement; a page can stand on a monitor more than once.
void TZrMonitorItem::RemoveMP(TZrMPInfoItem* AMPInfo) {
    auto it = std::find(FMPList.begin(), FMPList.end(), AMPInfo);
    if (it != FMPList.end())
        FMPList.erase(it);
}

int TZrMonitorItem::IndexOfMP(const TZrMPInfoItem* AMPInfo) const {
    auto it = std::find(FMPList.begin(), FMPList.end(), AMPInfo);
    return it == FMPList.end() ? -1 : static_cast<int>(it - FMPList.begin());
}

TZrMPInfoItem* TZrMonitorItem::GetMPItem(int Index) const {
    return Index >= 0 && Index < MPCount() ? FMPList[Index] : nullptr;
}

// --- layout -----------------------------------------------------------------

void TZrLayoutInfo::Clear() {
    // Monitors go first, since they hold plain pointers to the pages. MPBindInfo is not touched
    // here.
    FMonitors.clear();
    FMPList.clear();
}

TZrMPInfoItem* TZrLayoutInfo::AddMPItem() {
    // Each item has its own allocation, so the pointer returned stays valid while the list grows,
    // until the item is removed.
    FMPList.push_back(std::make_unique<TZrMPInfoItem>(this));
    return FMPList.back().get();
}

TZrMonitorItem* TZrLayoutInfo::AddMonitorItem() {
    FMonitors.push_back(std::make_unique<TZrMonitorItem>(this));
    return FMonitors.back().get();
}

TZrMPInfoItem* TZrLayoutInfo::GetMPItem(int Index) const {
    return Index >= 0 && Index < MPCount() ? FMPList[Index].get() : nullptr;
}

TZrMonitorItem* TZrLayoutInfo::GetMonitor(int Index) const {
    return Index >= 0 && Index < MonitorCount() ? FMonitors[Index].get() : nullptr;
}

int TZrLayoutInfo::IndexOfMP(const TZrMPInfoItem* AItem) const {
    for (int i = 0; i < MPCount(); ++i)
        if (FMPList[i].get() == AItem)
            return i;
    return -1;
}

int TZrLayoutInfo::IndexOfMonitor(const TZrMonitorItem* AItem) const {
    for (int i = 0; i < MonitorCount(); ++i)
        if (FMonitors[i].get() == AItem)
            return i;
    return -1;
}

void TZrLayoutInfo::RemoveMPItem(TZrMPInfoItem* AItem) { RemoveMPItemByIndex(IndexOfMP(AItem)); }

void TZrLayoutInfo::RemoveMPItemByIndex(int AIndex) {
    if (AIndex < 0 || AIndex >= MPCount())
        return;
    TZrMPInfoItem* item = FMPList[AIndex].get();
    // All placements must go before the page is freed, or monitors would keep dangling pointers.
    // The inner loop handles a page placed twice on one monitor.
    for (auto& m : FMonitors)
        while (m->IndexOfMP(item) >= 0)
            m->RemoveMP(item);
    FMPList.erase(FMPList.begin() + AIndex);
}

void TZrLayoutInfo::RemoveMonitor(TZrMonitorItem* AMonitor) { RemoveMonitorByIndex(IndexOfMonitor(AMonitor)); }

// Unlike FitToMonitors, this leaves the pages that stood on the monitor in the layout, without
// that placement.
void TZrLayoutInfo::RemoveMonitorByIndex(int AIndex) {
    if (AIndex < 0 || AIndex >= MonitorCount())
        return;
    FMonitors.erase(FMonitors.begin() + AIndex);
}

int TZrLayoutInfo::GetMoniterIndexByMP(const TZrMPInfoItem* AMPInfo) const {
    for (int i = 0; i < MonitorCount(); ++i)
        if (FMonitors[i]->IndexOfMP(AMPInfo) >= 0)
            return i;
    return -1;
}

// AMonitorCount must not be negative; the reader passes at least 1. Surplus monitors go from the
// end, and a page on one of them is removed from the whole layout, even when it also stands on a
// monitor that stays.
void TZrLayoutInfo::FitToMonitors(int AMonitorCount) {
    while (MonitorCount() < AMonitorCount)
        AddMonitorItem();
    while (MonitorCount() > AMonitorCount) {
        TZrMonitorItem* last = FMonitors.back().get();
        while (last->MPCount() > 0)
            RemoveMPItem(last->GetMPItem(last->MPCount() - 1));
        FMonitors.pop_back();
    }
}

// --- file -------------------------------------------------------------------

std::string core::LayoutFileName(const std::string& AUserId) { return tools::GetUserPath(AUserId) + "init.dat"; }

static void writeCount(TZrMemoryStream& s, std::size_t n, const char* what) {
    // The count is stored in one byte: 256 would be written as 0, and the reader would take the
    // following bytes for something else.
    if (n > 255)
        throw EWriteError(std::string("Too many ") + what + " for the layout file");
    S::WriteByte(s, static_cast<std::uint8_t>(n));
}

std::string TZrLayoutInfoWriter::LayoutBytes(const TZrLayoutInfo& L) {
    TZrMemoryStream s;
    writeCount(s, L.MPCount(), "master pages");
    for (int i = 0; i < L.MPCount(); ++i) {
        const TZrMPInfoItem* mp = L.GetMPItem(i);
        writeCount(s, mp->CmdCount(), "commands");
        for (int c = 0; c < mp->CmdCount(); ++c) {
            const TZrCmdItem* cmd = mp->GetCmdItem(c);
            S::WriteInteger(s, static_cast<std::int32_t>(cmd->FID));
            std::string text;
            for (const auto& line : cmd->FParams)
                text += line + "\r\n";
            // The length comes first so that the reader knows whether a string follows; with 0
            // none is written.
            S::WriteInteger(s, static_cast<std::int32_t>(platform::text::utf16Length(text)));
            if (!text.empty())
                S::WriteString(s, text);
        }
    }
    writeCount(s, L.MonitorCount(), "monitors");
    for (int m = 0; m < L.MonitorCount(); ++m) {
        const TZrMonitorItem* mon = L.GetMonitor(m);
        writeCount(s, mon->MPCount(), "placements");
        for (int p = 0; p < mon->MPCount(); ++p) {
            // At most 255 pages can be written, so their indexes end at 254 and 255 is free to
            // mean no page.
            int idx = L.IndexOfMP(mon->GetMPItem(p));
            S::WriteByte(s, idx < 0 ? 255 : static_cast<std::uint8_t>(idx));
        }
    }
    writeCount(s, L.MPBindInfo.size(), "bound master pages");
    s.Write(L.MPBindInfo.data(), L.MPBindInfo.size());
    return s.Bytes();
}

void TZrLayoutInfoWriter::WriteLayoutInfo(const std::string& AUserId, const TZrLayoutInfo& ALayoutInfo) {
    // Built before any file is opened, so a count that is too large leaves the disk untouched.
    const std::string bytes = LayoutBytes(ALayoutInfo);
    const std::filesystem::path file = core::LayoutFileName(AUserId);
    // Written beside and renamed over, so a failed write keeps the old layout.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            throw EWriteError("Cannot create file \"" + file.string() + "\"");
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered data, so that a full disk shows up in the check below and not after
        // the rename.
        f.flush();
        if (!f)
            throw EWriteError("Cannot write file \"" + file.string() + "\"");
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw EWriteError("Cannot write file \"" + file.string() + "\"");
    }
}

std::unique_ptr<TZrLayoutInfo> TZrLayoutInfoReader::DefaultLayout(int AMonitorCount) {
    auto L = std::make_unique<TZrLayoutInfo>();
    for (int i = 0; i < std::max(1, AMonitorCount); ++i)
        L->AddMonitorItem();
    L->GetMonitor(0)->AddMP(L->AddMPItem());
    return L;
}

std::unique_ptr<TZrLayoutInfo> TZrLayoutInfoReader::ReadLayoutBytes(const std::string& ABytes, int AMonitorCount) {
    AMonitorCount = std::max(1, AMonitorCount);
    auto L = std::make_unique<TZrLayoutInfo>();
    TZrMemoryStream s(ABytes);
    try {
        int mpCount = S::ReadByte(s);
        for (int i = 0; i < mpCount; ++i) {
            TZrMPInfoItem* mp = L->AddMPItem();
            int cmdCount = S::ReadByte(s);
            for (int c = 0; c < cmdCount; ++c) {
                auto cmd = std::make_unique<TZrCmdItem>();
                TZrCmdItem* raw = cmd.get();
                raw->FID = static_cast<std::uint32_t>(S::ReadInteger(s));
                // Added before its parameters are read, so a cut after the id still keeps the
                // command. raw stays usable because the page now owns the object.
                mp->AddCmdItem(std::move(cmd));
                if (S::ReadInteger(s) > 0)
                    raw->FParams = platform::text::splitLines(S::ReadString(s));
            }
        }
        int monCount = S::ReadByte(s);
        for (int m = 0; m < monCount; ++m) {
            TZrMonitorItem* mon = L->AddMonitorItem();
            int n = S::ReadByte(s);
            // The index byte is read even when it names no page, which keeps the stream in step;
            // 255 or any index past the last page gives null and is skipped.
            for (int p = 0; p < n; ++p)
                if (TZrMPInfoItem* mp = L->GetMPItem(S::ReadByte(s)))
                    mon->AddMP(mp);
        }
        int bindCount = S::ReadByte(s);
        std::vector<std::uint8_t> bind(bindCount);
        s.Read(bind.data(), bind.size());
        L->MPBindInfo = std::move(bind);
        L->FitToMonitors(AMonitorCount);
    } catch (const std::exception&) {
        // What was read before the damage is kept, unfitted.
    }
    // Covers both damage before the first page and a whole file with no pages; monitors already
    // read are discarded.
    if (L->MPCount() == 0)
        return DefaultLayout(AMonitorCount);
    return L;
}

std::unique_ptr<TZrLayoutInfo> TZrLayoutInfoReader::ReadLayoutInfo(const std::string& AUserId, int AMonitorCount) {
    std::ifstream f(core::LayoutFileName(AUserId), std::ios::binary);
    if (!f)
        return DefaultLayout(AMonitorCount);
    std::string bytes(std::istreambuf_iterator<char>(f), {});
    return ReadLayoutBytes(bytes, AMonitorCount);
}
