// Two IM clients of one stand-in IM server and its file relay, each with its
// file manager and transfer hub: the base of the chat-window rigs that send
// files and lines between two windows.
#pragma once

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "im/common/uIMSetOption.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "im/transfer/uIMFileManager.h"
#include "im/ui/uIMChatTransfers.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/ImFileServer.h"

namespace imtest {

class TransferPairRig {
public:
    IMFolder folder;
    testkit::standin::ImFileServer relay;
    IMServer server;
    ZrPtr<IBaseNimraClient> a = server.connect("A"), b = server.connect("B");
    platform::MsgTarget main;

    TransferPairRig() {
        im::TIMSetOption::FreeIMSetOption();
        server.answer([this](const testkit::NimraRequest& r) {
            return answerFileServer(
                r, relay.port(),
                [this](const std::string& s, const std::string& t, std::uint64_t n) { relay.Pair(s, t, n); });
        });
    }
    ~TransferPairRig() { im::TIMSetOption::FreeIMSetOption(); }

    // A side's client on the connection, its file manager for user ASelf
    // (pictures taken from APeer only) and its hub receiving into a folder
    // of its own.
    template <class Side>
    void WireTransfers(Side& ASide, ZrPtr<IBaseNimraClient> AConnection, std::uint32_t ASelf, std::uint32_t APeer) {
        ASide.client = std::make_unique<im::TIMClient>(AConnection, main.handle());
        ASide.manager = std::make_unique<im::TIMFileManager>(*ASide.client, main.handle(), ASide.transfers.Events());
        ASide.manager->SetSelfId(ASelf);
        ASide.manager->IsPicturePeer = [APeer](std::uint32_t from) { return from == APeer; };
        ASide.manager->InitCallBack();
        ASide.transfers.SetManager(ASide.manager.get());
        ASide.transfers.ReceiveFolder = std::filesystem::path(folder.dir().path()) / ("recv" + std::to_string(ASelf));
        std::filesystem::create_directories(ASide.transfers.ReceiveFolder);
    }
    // Pumps the main target and Qt until the condition holds (20 s at most).
    bool pump(const std::function<bool()>& ACondition) {
        return testkit::waitFor(
            [&] {
                main.pump();
                QApplication::processEvents();
                return ACondition();
            },
            std::chrono::seconds(20));
    }
};

}  // namespace imtest
