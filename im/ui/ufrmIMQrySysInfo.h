#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "im/protocol/uIMCommonType.h"
#include "im/ui/ufrmIMBaseForm.h"
#include "im/user/IMMessages.h"

namespace widgets {
class TZrF9DataGridView;
class TZrF9DataGridNode;
}  // namespace widgets

// "离线系统消息(双击处理)": the system messages that reached the user while
// away and still wait for him: friend and join requests, invitations and
// the answers to his own. A double click handles a row with its dialog (or
// hands it to the IM main window) and removes it. Main thread only.
namespace im::ui {

class TIMGrid;

// The row text and tag of a message for that user; nullopt when it is not
// addressed to him or of no known kind.
struct TSysInfoRow {
    std::string Text;
    std::string Tag;
};
std::optional<TSysInfoRow> SysInfoRow(const TSysInfoItem& AItem, std::uint32_t AOwnUserId);

class TfrmIMQrySysInfo : public TIMDialogBaseForm {
public:
    TfrmIMQrySysInfo();
    ~TfrmIMQrySysInfo() override;
    static TfrmIMQrySysInfo& CreateSysMsgForm();

    void SetSysInfoList(TSysInfoItemList AList) { FSysInfoList = std::move(AList); }
    const TSysInfoItemList& SysInfoList() const { return FSysInfoList; }
    // Rebuilds the grid from the list.
    void Init();
    // An empty grid, the window shown (the list is asked for again by the caller).
    void ShowGrid();
    // Where the answers to the user's own requests and the invitations go (2550, 2581, 2580).
    void SetMainWindowSink(TIMWindowSink ASink) { FMain = std::move(ASink); }
    // Handles the current row, or the first when none is current.
    void HandleCurrentRow();

    TIMGrid& Grid() const;
    widgets::TZrF9DataGridView* GridView() const { return FView; }
    int RowCount() const;

protected:
    void InitForm() override { SetFormCaption("离线系统消息(双击处理)"); }

private:
    void BuildGrid();
    void Handle(const TSysInfoItem& AItem, const std::string& ATag);
    widgets::TZrF9DataGridView* FView = nullptr;
    TSysInfoItemList FSysInfoList;
    TIMWindowSink FMain;
};

}  // namespace im::ui
