/*
 * Builds the connection status dialog from hand-filled status values and checks the texts its
 * getters return. The three cases go from a connected server, through a lost connection, to a
 * status left at its defaults.
 */
#include <gtest/gtest.h>

#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotes/addin/ui/FrmTavroStatus.h"

namespace {

using quotedata::TTavroConnectionStatus;
using quotes::addin::TFrmTavroStatus;

TEST(TavroStatusDialog, ShowsTheServerTheStateThePoolAndTheLastError) {
    TTavroConnectionStatus s;
    s.HasTavro = true;
    s.Connected = true;
    s.Server = "q.example:8000";
    s.Pool = {"a:1", "b:2"};
    s.LastError = "连接失败: a:1";
    TFrmTavroStatus up(nullptr, s);
    EXPECT_EQ(up.windowTitle(), QString::fromUtf8("行情连接状态"));
    EXPECT_EQ(up.ServerText(), QStringLiteral("q.example:8000"));
    EXPECT_EQ(up.StateText(), QString::fromUtf8("已连接"));
    EXPECT_EQ(up.PoolText(), QStringLiteral("a:1, b:2"));
    EXPECT_EQ(up.ErrorText(), QString::fromUtf8("连接失败: a:1"));

    // HasTavro stays true, so the state must read as disconnected; the emptied pool and error must
    // each show 无 instead of a blank.
    s.Connected = false;
    s.Pool.clear();
    s.LastError.clear();
    TFrmTavroStatus down(nullptr, s);
    EXPECT_EQ(down.StateText(), QString::fromUtf8("未连接"));
    EXPECT_EQ(down.PoolText(), QString::fromUtf8("无"));
    EXPECT_EQ(down.ErrorText(), QString::fromUtf8("无"));

    // A default status must name the absent interface, not a mere disconnect.
    TFrmTavroStatus none(nullptr, TTavroConnectionStatus{});
    EXPECT_EQ(none.StateText(), QString::fromUtf8("无行情接口"));
    EXPECT_EQ(none.ServerText(), QString::fromUtf8("无"));
}

}  // namespace
