/*
 * Sends one calculator command to the data broker and hands back the first row of the answer as
 * texts. Ask builds a request, fills in its post, log and result callbacks and starts it through
 * the request list; the result callbacks test a weak reference first, so nothing is reported once
 * the broker is gone.
 */
#include "reportcentre/ui/URCCalcBroker.h"

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/ui/QtLoop.h"
#include "core/url/ServerAddress.h"
#include "reportcentre/calc/URCCalcServices.h"
#include "reportcentre/common/URCCommon.h"
#include "reportcentre/grid/URCReportGrid.h"
#include "reportcentre/layout/URCMainRequests.h"
#include "screener/broker/PelmoResponse.h"

namespace reportcentre::ui {

TURCCalcBroker::TURCCalcBroker(IZrContext* AContext, std::string AReqID)
    : FContext(AContext), FReqID(std::move(AReqID)), FRequests(std::make_unique<layout::TURCRequestList>()) {}

// Dropped here, while the weak factory and the other members still exist.
TURCCalcBroker::~TURCCalcBroker() { FRequests.reset(); }

int TURCCalcBroker::Running() const { return FRequests->Running(); }

void TURCCalcBroker::Ask(const std::string& ACommand, std::function<void(const std::vector<std::string>&)> ARow,
                         std::function<void()> AFailed) {
    auto request = std::make_shared<layout::TURCGridDataRequest>();
    request->PostBody = PostBody;
    if (!request->PostBody) {
        // Everything the post needs is taken now: the thread never reads
        // the broker.
        const ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
        const std::string url =
            core::url::UrlOnAddress(session ? session->GetQualifiedServerByAlias("pelmodataserver") : std::string(),
                                    layout::kURCDataBrokerPath);
        // Address and id are captured by value, so the post holds no pointer to the broker. The
        // context is only a copied pointer and must outlive the request.
        request->PostBody = [context = FContext, url, id = FReqID](std::string ABody) {
            return calc::PostURCData(context, url, id, "pelmodataserver", ABody);
        };
    }
    request->Post = [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); };
    request->OnLog = LogLine;
    if (!request->OnLog)
        request->OnLog = [](const std::string& ALine) { URCWriteLog(ALine); };
    const platform::WeakRef<TURCCalcBroker> weak = FWeak.ref();
    request->OnFill = [weak, ARow](layout::TURCGridDataRequest&,
                                   std::unique_ptr<screener::broker::TPelmoResponse> AResponse) {
        if (!weak.get() || !ARow)
            return;
        std::vector<std::string> values;
        const screener::broker::TPelmoReport* report = AResponse->Report.get();
        // A missing report or one without rows still calls ARow, with an empty list; AFailed is
        // called from OnFailed alone.
        if (report && report->RecCount() > 0)
            for (const auto& column : report->Columns) {
                // A column without a value adds an empty text, so positions keep matching the
                // columns: 5, nothing, 7 gives three texts with the middle one empty.
                const bool has = !column->DataValues.empty() && !column->DataValues[0].empty();
                values.push_back(
                    has ? TZrURCReportGrid::GetValueStrByColumnType(column->DataType, &column->DataValues[0])
                        : std::string());
            }
        ARow(values);
    };
    request->OnFailed = [weak, AFailed](layout::TURCGridDataRequest&) {
        if (weak.get() && AFailed)
            AFailed();
    };
    request->AddCommand(ACommand);
    FRequests->Start(request);
}

}  // namespace reportcentre::ui
