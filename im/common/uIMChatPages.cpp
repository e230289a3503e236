/*
 * Holds the open chats as an ordered list of ids plus the index of the front one, and reports
 * additions, removals and front changes through optional callbacks. ShowFront and DeleteAPage both
 * bring a page forward through activate, which fires OnActivated. Swapping ids raises no callback.
 */
#include "im/common/uIMChatPages.h"

namespace im {

int TIMChatPages::IndexOf(std::uint32_t AChatId) const {
    for (std::size_t i = 0; i < FPages.size(); ++i)
        if (FPages[i] == AChatId)
            return static_cast<int>(i);
    return -1;
}

void TIMChatPages::activate(int AIndex) {
    // The front page stays where it is: nothing to tell.
    if (AIndex == FActive)
        return;
    const std::uint32_t old = FActive >= 0 ? FPages[static_cast<std::size_t>(FActive)] : 0;
    FActive = AIndex;
    if (OnActivated)
        OnActivated(old, FPages[static_cast<std::size_t>(AIndex)]);
}

void TIMChatPages::ShowFront(std::uint32_t AChatId) {
    int at = IndexOf(AChatId);
    if (at < 0) {
        FPages.push_back(AChatId);
        at = static_cast<int>(FPages.size()) - 1;
        if (OnPageAdded)
            OnPageAdded(AChatId);
    }
    activate(at);
}

bool TIMChatPages::DeleteAPage(std::uint32_t AChatId) {
    const int at = IndexOf(AChatId);
    if (at < 0)
        return false;
    const bool wasFront = at == FActive;
    FPages.erase(FPages.begin() + at);
    // Keeps the index on the same page after the shift: with {7, 8, 9} and 9 in front, deleting 7
    // moves it from 2 to 1.
    if (at < FActive)
        --FActive;
    // Without this reset, activate(0) would return early when the deleted front page was the first
    // one.
    if (wasFront)
        FActive = -1;
    if (OnPageRemoved)
        OnPageRemoved(AChatId);
    if (wasFront && !FPages.empty())
        activate(0);
    return true;
}

std::uint32_t TIMChatPages::GetFrontChatId() const {
    return FActive >= 0 ? FPages[static_cast<std::size_t>(FActive)] : 0;
}

void TIMChatPages::CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId) {
    for (std::uint32_t& id : FPages) {
        if (id == AOldId)
            id = ANewId;
        else if (id == ANewId)
            id = AOldId;
    }
}

}  // namespace im
