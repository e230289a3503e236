#include "core/ui/ZrQtBoundary.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrExceptions.h"

namespace core {

void HandleBoundaryException(void* Sender, std::exception_ptr E) noexcept {
    if (!E)
        return;
    try {
        try {
            std::rethrow_exception(E);
        } catch (const std::exception& e) {
            ZrModuleApplication::HandleException(Sender, e);
        } catch (...) {
            ZrModuleApplication::HandleException(Sender, Exception("unknown exception"));
        }
    } catch (...) {
        // The handler failed as well; the event loop must still go on.
    }
}

}  // namespace core
