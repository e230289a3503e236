#pragma once

// The subject widgets: TGPSubject lists the subjects of the current
// security and hands the chosen one to its tracking lists; TGPSubjectTrack
// lists the dated tracking comments of one subject; TGPSubjectViewer shows
// the background of the subject whose code is the page's current code.
// Answers arrive on the main thread through the HTTP widget base (or the
// downloader's target), so no lock is needed: the thread is asserted. Only
// the answer to the latest request is shown. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/filedata/SubjectModel.h"
#include "widgets/http/UHttpHQBaseWidget.h"

namespace core {
class IURLItem;
class TZrHttpDownLoader;
}  // namespace core
namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridItem;
struct tagGridColumn;
}  // namespace widgets
namespace quotes::navigation {
class TGPTextViewer;
}

namespace quotes::filedata {

// Where the subject service is: "subjectserver" split into host and port.
struct TSubjectEndpoint {
    std::string Host;
    std::int32_t Port = 80;
};
TSubjectEndpoint SubjectEndpoint();

class TGPSubject : public ::widgets::THttpHQBaseWidget {
public:
    static constexpr int kWidgetType = 10054;
    static constexpr int kScrollWidth = 12;
    // The columns: title, impact, status, then the hidden id, time and code.
    enum TColumn { colTitle, colAffect, colStatus, colID, colCreateTime, colZelmCode };

    TGPSubject();
    ~TGPSubject() override;
    std::string_view ClassName() const override { return "TGPSubject"; }
    int GetWidgetType() const override { return kWidgetType; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool HadLoadedData() const override;
    bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                   std::int32_t& nTimeOut, void*& pUserData) override;
    void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                       const std::string& osErrInfo, const std::string& ovContentInfo) override;

    void RepositionReport();
    // Appends the row of one item.
    virtual void AppendSubjectItem(const TGPSubjectItem& AItem);
    void ParseSubjectList(const std::string& AStream);
    // On every end of a selection change: the tracking lists get the subject.
    void NotifyTrackWidgets();
    void OpenSubjectDetail(int ARow);

    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    const std::vector<TGPSubjectItem>& Items() const { return m_items; }
    std::uintptr_t LatestRequest() const { return m_nRequestID; }
    const TBelongSectorIDs& SectorIDs() const { return m_ids; }
    // The code's direct sectors (the belonging-sector service by default).
    std::function<std::vector<std::string>(const std::string&)> ParentSectors;

private:
    std::string RequestCode() const;
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    void DrawCell(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow, int AColID);
    std::uint32_t Scheme(const char* AKey) const;
    void ReleaseFlagCapture();

    TSubjectEndpoint m_endpoint;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    std::vector<TGPSubjectItem> m_items;  // in row order
    TBelongSectorIDs m_ids;
    int m_nLastNotified = -1;
    std::uintptr_t m_nRequestID = 0;
    bool m_bAtTextFlagArea = false;
    platform::ThreadAffinity m_thread;
};

class TGPSubjectTrack : public ::widgets::THttpHQBaseWidget {
public:
    static constexpr int kWidgetType = 10055;
    static constexpr int kScrollWidth = 12;

    TGPSubjectTrack();
    ~TGPSubjectTrack() override;
    std::string_view ClassName() const override { return "TGPSubjectTrack"; }
    int GetWidgetType() const override { return kWidgetType; }

    void OnInitialize() override;
    void OnFirstShow() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    bool HadLoadedData() const override;
    bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                   std::int32_t& nTimeOut, void*& pUserData) override;
    void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                       const std::string& osErrInfo, const std::string& ovContentInfo) override;

    void RepositionReport();
    virtual void AppendDealItem(const TGPSubjectTrackItem& AItem);
    // -1 changes nothing and sends nothing.
    void SetSubjectID(std::int32_t AID);
    void ClearReport();
    void OpenTrackContent(int ARow);

    ::widgets::TGPReportControl* Grid() const { return m_ctlReport; }
    std::int32_t SubjectID() const { return m_SubjectID; }

    // Published properties.
    bool ShowHeader = true;
    bool HeaderReDraw = false;
    bool ShowGridLine = true;
    std::string TextColor;
    bool HasData = false;
    std::int32_t CurrentSubjectID = 0;

private:
    void DrawHeader(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridColumn& col);
    void DrawCell(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem, int nRow);
    std::uint32_t Scheme(const char* AKey) const;
    std::uint32_t ItemTextColor() const;

    TSubjectEndpoint m_endpoint;
    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    std::int32_t m_SubjectID = -1;
    platform::ThreadAffinity m_thread;
};

class TGPSubjectViewer : public ::widgets::THQBaseWidget {
public:
    static constexpr int kWidgetType = 10054;

    TGPSubjectViewer();
    ~TGPSubjectViewer() override;
    std::string_view ClassName() const override { return "TGPSubjectViewer"; }
    int GetWidgetType() const override { return kWidgetType; }

    void OnInitialize() override;
    void OnSizeChange() override;
    bool SetCode(const quotedata::CodeData& Code, bool ANotifyOnly) override;
    bool HadLoadedData() const override;

    void SetSubjectID(const std::string& AID) { m_SubjectID = AID; }
    void RequestSubject();
    void OnSubjectLoaded(bool ASuccess, const std::string& AStream, std::uint32_t ARequestID);

    const std::string& SubjectID() const { return m_SubjectID; }
    int RequestID() const { return m_nRequestID; }
    quotes::navigation::TGPTextViewer* TextView() const { return m_view; }
    core::TZrHttpDownLoader* DownLoader() const { return m_loader.get(); }

private:
    void ShowSubjectText();

    TSubjectEndpoint m_endpoint;
    quotes::navigation::TGPTextViewer* m_view = nullptr;
    std::unique_ptr<core::TZrHttpDownLoader> m_loader;
    std::string m_code;
    std::string m_SubjectID;
    int m_nRequestID = 0;
    std::vector<std::string> m_lines;
    platform::ThreadAffinity m_thread;
};

void RegisterSubjectWidgets();

}  // namespace quotes::filedata
