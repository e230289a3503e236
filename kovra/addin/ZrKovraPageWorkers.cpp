#include "kovra/addin/ZrKovraPageWorkers.h"

#include "core/httpclient/ZrHTTPClientWrapper.h"

namespace kovra {

TKovraPageWorkers::~TKovraPageWorkers() { LeaveAndJoin(); }

void TKovraPageWorkers::Start(std::function<void()> AWork) {
    for (auto it = FWorkers.begin(); it != FWorkers.end();) {
        if (*it->Done) {
            it->Thread.join();
            it = FWorkers.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    FWorkers.push_back({std::thread([AWork = std::move(AWork), done] {
                            AWork();
                            *done = true;
                        }),
                        done});
}

void TKovraPageWorkers::LeaveAndJoin() {
    {
        const auto clients = FClients.lock();
        FLeaving = true;
        for (core::TZrHTTPClientWrapper* c : *clients)
            c->Close();
    }
    for (TWorker& w : FWorkers)
        w.Thread.join();
    FWorkers.clear();
}

TKovraTransfer::TKovraTransfer(TKovraPageWorkers& AWorkers, core::TZrHTTPClientWrapper& AClient)
    : FWorkers(AWorkers), FClient(AClient) {
    const auto clients = FWorkers.FClients.lock();
    if (FWorkers.FLeaving)
        return;
    clients->insert(&FClient);
    FAllowed = true;
}

TKovraTransfer::~TKovraTransfer() {
    if (FAllowed)
        FWorkers.FClients.lock()->erase(&FClient);
}

}  // namespace kovra
