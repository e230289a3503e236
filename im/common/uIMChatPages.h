#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The pages of the tabbed chat container, one a chat id, in tab order; which
// is in front; and what showing, closing and renaming a chat does to them.
// The container's widgets follow its events. One thread: the window's.
namespace im {

class TIMChatPages {
public:
    // A page came (at the end) or went; the empty frame shows without pages.
    std::function<void(std::uint32_t)> OnPageAdded, OnPageRemoved;
    // The front page changed: the old one deactivated (0 for none), the new
    // one activated and told to clear its pending notices (2073).
    std::function<void(std::uint32_t AOld, std::uint32_t ANew)> OnActivated;

    // Brings the chat to the front, adding its page at the end when new.
    void ShowFront(std::uint32_t AChatId);
    // Removes the chat's page; the first page comes to the front when the
    // front one went. False when no page has that id.
    bool DeleteAPage(std::uint32_t AChatId);
    // The front page's chat id, 0 without pages.
    std::uint32_t GetFrontChatId() const;
    // Swaps the two ids on their pages (each page changed once).
    void CheckIdChange(std::uint32_t AOldId, std::uint32_t ANewId);
    int IndexOf(std::uint32_t AChatId) const;
    const std::vector<std::uint32_t>& Pages() const { return FPages; }
    bool IsEmpty() const { return FPages.empty(); }

private:
    void activate(int AIndex);

    std::vector<std::uint32_t> FPages;
    int FActive = -1;
};

}  // namespace im
