#pragma once

// TGraphicsFrameFactory: makes, keeps and frees the page frames of the
// application, gives each its layout loader, folders and files, and
// broadcasts data updates, clean-data requests and configuration changes
// to all of them. The colour style the user chose is kept in the user's
// FrameFactoryProp.xml. Main thread only: the factory keeps a
// platform::ThreadAffinity and checks it as it makes, frees and reloads frames
// and broadcasts to them.

#include "core/contracts/ZrInterface.h"
#include "core/rtti/PublishedClass.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/uAlertEventManager.h"
#include "widgets/layout/GPSerialize.h"
#include "widgets/layout/LayoutLoader.h"
#include "widgets/pageframe/FramePictures.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quotedata::reports {
struct TzrReportTables;
}

class IZrContext;

namespace quotedata {
class IQuoteScriptLibrary;
class TZrHQFormatManager;
}  // namespace quotedata

namespace widgets {

class TColorMgrEx;
class TFormatColors;

// The pad manager's view sets as the factory reaches them: the pad sits
// above the widget framework, so it implements this and hands it in.
class IFramePadViews {
public:
    // A view of that name (GetName, case-sensitive) in the system or the user's set.
    virtual bool HasSysView(const std::string& AName) = 0;
    virtual bool HasUsrView(const std::string& AName) = 0;
    // Copies the link's system view into the user's views folder and adds it
    // to the user's set; false when it could not.
    virtual bool MakeUsrViews(const TFreePadInfo& AInfo) = 0;
    virtual bool SaveUsrViews() = 0;

protected:
    ~IFramePadViews() = default;
};

class TGraphicsFrameFactory : public core::rtti::TPublished {
public:
    // AEtcPath: the installation's etc folder; AUserPath: the user's own
    // folder. The factory's file lives in AUserPath + "Config/Frame".
    TGraphicsFrameFactory(std::filesystem::path AEtcPath, std::filesystem::path AUserPath,
                          TColorMgrEx* AColorMgr = nullptr, const std::string& AUserID = {});
    // Frees every frame, then writes the factory's file.
    ~TGraphicsFrameFactory() override;
    TGraphicsFrameFactory(const TGraphicsFrameFactory&) = delete;
    TGraphicsFrameFactory& operator=(const TGraphicsFrameFactory&) = delete;

    std::string_view ClassName() const override { return "TGraphicsFrameFactory"; }
    // Registers the class's published properties once.
    static void RegisterPublishedClass();

    // A frame for the component, or null (and a log line) when a text of
    // AInfo is empty or not a plain folder name, or its view is only a
    // system view that cannot be copied to the user's folder.
    TGraphicsFrameEx* CreateFrame(const TFreePadInfo& AInfo);
    // Takes the frame out of the list and frees it.
    void FreeFrame(TGraphicsFrameEx* AFrame);

    // The pad manager; none: frames are made without the pad's view sets.
    void SetCompositeWidgetsMgr(IFramePadViews* AMgr) { m_CompositeWidgetsMgr = AMgr; }
    IFramePadViews* CompositeWidgetsMgr() const { return m_CompositeWidgetsMgr; }
    bool IsSysView(const TFreePadInfo& AInfo) const;
    bool IsUsrView(const TFreePadInfo& AInfo) const;
    bool MakeUsrViews(const TFreePadInfo& AInfo);
    const std::vector<std::unique_ptr<TGraphicsFrameEx>>& Frames() const { return m_lstframes; }

    // The broadcast of the quote data layer: a security's update to every
    // frame in order (a frame that throws ends the walk, swallowed), and
    // the clean-data handler of every widget whose data object has the GUID.
    void StartFireDataUpdate(const std::string& ACode, const std::vector<std::uint8_t>& ATypes,
                             const std::vector<std::int32_t>& AIDs);
    void FireCleanData(const std::string& AGUID);
    void FireUserConfigChange(std::uint32_t dwType);
    // Rebuilds a frame's pages for a new colour scheme or layout, keeping its
    // page and code; every frame in order.
    void ReLoadHQFrame(TGraphicsFrameEx& AFrame);
    void ReloadAllHQFrame();

    // The focused frame's current page's code and its sector; empty without one.
    std::string GetCurrentCode() const;
    std::string GetCurrentSector() const;

    std::string ColorStyle() const;
    void SetColorStyle(const std::string& AStyle);
    const std::string& LayoutPath() const { return FLayoutPath; }
    void SetLayoutPath(const std::string& APath);
    TzrlayoutloaderPool& LayoutLoaderPool() { return m_layoutLoaderPool; }
    indicators::TIndexCfgMgr& IndexCfgMgr() { return *m_oIndexCfgMgr; }

    // The application context whose cache and command manager the frames
    // use (security information, sectors, the current security, the HTTP
    // channel, commands), for the running frames and every later one.
    void SetContext(const ZrPtr<IZrContext>& AContext);
    // Hands a new frame the services of the layers above (the request
    // adapter, the information page...); runs after the context's services
    // were given, so it may replace them.
    std::function<void(TGraphicsFrameEx&)> OnFrameCreated;
    // New data objects of the data pool for the widgets of the frames; none:
    // widgets get no shared data objects.
    std::function<std::shared_ptr<IZrHQSecurityNew>()> DataObjectFactory;
    // The short-term alert events of the installation (HQ/AlertEvent.xml).
    const quotedata::TAlertEventManager& AlertEvents() const { return m_mgrShortSmartInfo; }
    // The quote column formats of the installation (HQ/FormatColumns.xml),
    // shared by every frame.
    const quotedata::TZrHQFormatManager* FormatManager() const { return m_oFormatManager.get(); }
    // The shared picture lists.
    const TFramePictures& Pictures() const { return m_pictures; }
    void AddToolBarImageList(const std::string& ARes, int AWidth, int AHeight) {
        m_pictures.AddToolBarImageList(ARes, AWidth, AHeight);
    }
    const gfx::ImageList* GetToolBarImageList(const std::string& ARes) const {
        return m_pictures.GetToolBarImageList(ARes);
    }
    // The page-script engine of the frames' ScriptData.dat; none: not loaded.
    quotedata::IQuoteScriptLibrary* ScriptLibrary = nullptr;

private:
    std::filesystem::path FEtcPath;
    std::filesystem::path FUserPath;
    TColorMgrEx* m_colorMgr;
    ZrPtr<IZrContext> m_context;
    IFramePadViews* m_CompositeWidgetsMgr = nullptr;
    quotedata::TAlertEventManager m_mgrShortSmartInfo;
    TFramePictures m_pictures;
    std::unique_ptr<indicators::TIndexCfgMgr> m_oIndexCfgMgr;
    // The report definitions' process-wide tables (the report-file map and
    // the column templates), read once by the first frame and shared by the
    // report loader of every frame.
    std::shared_ptr<quotedata::reports::TzrReportTables> m_reportTables;
    std::unique_ptr<TFormatColors> m_formatColors;
    std::unique_ptr<quotedata::TZrHQFormatManager> m_oFormatManager;
    std::string FLayoutPath;
    TzrlayoutloaderPool m_layoutLoaderPool;
    TGPSerialize m_serialize;
    std::vector<std::unique_ptr<TGraphicsFrameEx>> m_lstframes;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
