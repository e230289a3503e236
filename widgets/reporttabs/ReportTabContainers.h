#pragma once

// The containers that put a sector's analysis reports on a page: the tab
// container (one tab per report definition of the sector's type, showing
// the one report widget that suits the selected tab) and the base of
// containers that show one named report only when the sector offers it.
// The report widgets belong to the report subsystem and are reached through
// IReportWidget; sectors and definitions come from the page frame through
// IReportFrameServices. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "widgets/tabs/TabContainers.h"

class IZrSector;

namespace quotedata::reports {
class TzrLoadReport;
class TZrReportInfo;
}  // namespace quotedata::reports

namespace widgets {

// The report widgets' operations (static, dynamic and rating reports).
class IReportWidget {
public:
    virtual void ClearReport() = 0;
    // Null clears the selected code.
    virtual void SetReportSelCode(const quotedata::CodeData* ACode) = 0;
    virtual void SetSectorAndReport(const std::string& ASector, const std::string& AReport) = 0;
    virtual void RefreshReport(const std::string& AReport) = 0;

protected:
    ~IReportWidget() = default;
};

// What the containers need of their page frame.
class IReportFrameServices {
public:
    // Null for a sector the application does not know.
    virtual ZrPtr<IZrSector> GetSectorByName(const std::string& AName) = 0;
    // Null while the frame has none.
    virtual quotedata::reports::TzrLoadReport* ReportLoader() = 0;
    virtual std::string SectorAnalysisPath() = 0;
    // The frame's CurrentSector and the application context's current sector name.
    virtual void SetCurrentSector(const std::string& AName) = 0;
    virtual void SetContextSectorName(const std::string& AName) = 0;

protected:
    ~IReportFrameServices() = default;
};

inline constexpr int kWidgetTypeReportTab = 10010;
inline constexpr const char* kDefaultSectorName = "全部A股";

// Shows its children only when the sector's definition file holds its report;
// otherwise a bordered box with its caption.
class TGPReportSectorContainer : public TContainerObject {
public:
    std::string_view ClassName() const override { return "TGPReportSectorContainer"; }
    virtual void SetSector(const std::string& SectorName);
    gfx::Rect GetClientRect() const override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    bool ShowData() const { return m_bShowData; }

    std::string m_strFileName;
    std::string m_strReportName;
    std::string m_strCaption;

protected:
    void DropAndInvalidate();
    bool m_bShowData = false;
};

class TGPReportTabContainer : public TCustomTabContainer {
public:
    enum TReportKind { rkStatic, rkDynamic, rkRating, rkMulti, rkTop8, rkCount };

    TGPReportTabContainer();
    std::string_view ClassName() const override { return "TGPReportTabContainer"; }
    int GetWidgetType() const override { return kWidgetTypeReportTab; }
    void OnGlyphChange() override;
    void OnChangeVisible(bool bFireSource) override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    void OnSelPage(std::uint32_t dwID) override;

    void SetSector(std::string ASectorName);
    void SelPageByName(const std::string& APageName);
    virtual bool AcceptReportInfo(const quotedata::reports::TZrReportInfo* info) const;
    THQBaseWidget* GetAssocPage(const std::string& name) const;
    static TReportKind KindOfReport(const std::string& AReportName);

    int CurPageId() const { return FCurPageId; }
    const std::string& FileName() const { return FFileName; }
    const std::string& SectorName() const { return FSectorName; }

protected:
    // The class name under which a page of the kind is associated.
    virtual const char* PageClassName(TReportKind AKind) const;

private:
    IReportFrameServices* Services() const;
    IReportWidget* Report(TReportKind k) const;
    void ClearTabs();
    void ShowOnly(TReportKind k);

    int FCurPageId = -1;
    std::string FFileName;
    std::string FSectorName;
    THQBaseWidget* m_widgets[rkCount] = {};
};

// The large-screen tab container: its static, dynamic and rating pages are
// the large-screen reports, and it offers the definitions meant for the
// large screen.
class TGPReportTabContainerTV : public TGPReportTabContainer {
public:
    std::string_view ClassName() const override { return "TGPReportTabContainerTV"; }
    bool AcceptReportInfo(const quotedata::reports::TZrReportInfo* info) const override;

protected:
    const char* PageClassName(TReportKind AKind) const override;
};

}  // namespace widgets
