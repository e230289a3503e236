#pragma once

// TZrUIHeaderCfg: the header's settings, read once from "UIHeaderCfg.ini"
// (section "config") in the etc folder; a missing file or a value that is no
// number gives the defaults. Nothing writes the file.

#include <cstdint>
#include <filesystem>
#include <memory>

class TZrUIHeaderCfg {
public:
    TZrUIHeaderCfg() = default;
    // Reads the file; a missing file keeps every default.
    explicit TZrUIHeaderCfg(const std::filesystem::path& AFileName);

    // The process-wide settings, read on first use from the etc folder. The
    // module owns the one instance; FreeInstance drops it (at the end and
    // between tests, so the next use reads the file again).
    static TZrUIHeaderCfg& CreateInstanse();
    static void FreeInstance();

    std::int32_t AppButtonWidth() const { return FAppButtonWidth; }
    std::int32_t AppBarMinWidth() const { return FAppBarMinWidth; }
    bool IsShowGrabber() const { return FIsShowGrabber; }
    bool IsShowMoreToolBar() const { return FIsShowMoreToolBar; }
    std::int32_t MinTrackSizeX() const { return FMinTrackSizeX; }
    std::int32_t MinTrackSizeY() const { return FMinTrackSizeY; }
    void SetAppButtonWidth(std::int32_t Value) { FAppButtonWidth = Value; }
    void SetAppBarMinWidth(std::int32_t Value) { FAppBarMinWidth = Value; }
    void SetIsShowGrabber(bool Value) { FIsShowGrabber = Value; }
    void SetIsShowMoreToolBar(bool Value) { FIsShowMoreToolBar = Value; }
    void SetMinTrackSizeX(std::int32_t Value) { FMinTrackSizeX = Value; }
    void SetMinTrackSizeY(std::int32_t Value) { FMinTrackSizeY = Value; }

private:
    std::int32_t FAppButtonWidth = 32;
    std::int32_t FAppBarMinWidth = 0;
    bool FIsShowGrabber = true;
    bool FIsShowMoreToolBar = true;
    std::int32_t FMinTrackSizeX = 820;
    std::int32_t FMinTrackSizeY = 520;
};
