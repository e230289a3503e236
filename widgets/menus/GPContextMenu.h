#pragma once

// TGPContextMenu: the context menu of a page, container or widget, built
// from a "ContextMenu" node of the layout document. Each entry is bound to
// a published property of a widget of the frame (by ID), of the frame
// ("[frame]") or of the quotes form ("[form]"): opening the menu ticks and
// enables the entries from the property values, choosing one writes the
// property. "[UserSector]" and "[HisSector]" entries expand to the user's
// and the recently visited sectors at every opening. Main thread only, like
// the widget that owns it; the graphics frame checks the dispatch that reaches
// it (platform::ThreadAffinity).

#include "outside/Bindoka/Bindoka.h"
#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/frame/FrameTypes.h"
#include "widgets/frame/GPButtonCommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace core::rtti {
class TPublished;
}

namespace widgets {

class THQBaseWidget;

using TGPContextMenuItem = TGPButtonCommand;

class TGPContextMenu {
public:
    explicit TGPContextMenu(THQBaseWidget* pParent);

    // Keeps the node when it is named exactly "ContextMenu".
    void ParserMenu(const bindoka::TBinNode& node);
    // Builds the entries afresh (nothing without a node).
    void InitMenu();
    // Rebuilds a dynamic menu, ticks and enables the entries and shows the
    // menu at the screen point; a chosen entry runs. Nothing without a node.
    void Popup(int nX, int nY);
    // The entries as the next popup shows them (after UpdateMenu).
    const std::vector<TMenuItem>& Items() const { return m_menuPopup; }
    const std::map<std::string, TGPContextMenuItem>& Records() const { return m_lstItem; }
    bool Dynamic() const { return m_bDynamic; }
    bool Built() const { return m_bBuilt; }
    // Ticks and enables every entry from its bound property.
    void UpdateMenu();
    // What choosing the entry of that command does.
    void OnMenuItemClick(int commandID);

private:
    void ParserItem(const bindoka::TBinNode& node, std::vector<TMenuItem>& parent);
    TGPContextMenuItem ReadItem(const bindoka::TBinNode& node) const;
    void AddDynamicItems(const std::string& caption, const bindoka::TBinNode& node, std::vector<TMenuItem>& parent);
    void UpdateItems(std::vector<TMenuItem>& items, TMenuItem* parentItem, const TGPContextMenuItem* parentRecord);
    core::rtti::TPublished* GetBindTarget(std::int32_t bindID) const;
    bool IsItemChecked(const TGPContextMenuItem& item) const;
    bool IsItemEnabled(const TGPContextMenuItem& item) const;
    void SetTargetProperty(const TGPContextMenuItem& item);
    void ToggleTargetProperty(const TGPContextMenuItem& item);
    void Build();
    // The entry's picture from the "image" attribute (none when absent, not
    // a number or past the strip).
    void SetItemImage(TMenuItem& item, const bindoka::TBinNode& node);

    THQBaseWidget* m_pParent;
    bindoka::TBinNode m_node;
    std::vector<TMenuItem> m_menuPopup;
    std::map<std::string, TGPContextMenuItem> m_lstItem;
    // The 16 x 16 pictures of the "image" attribute, read from the toolbar
    // strip when the first entry asks for one.
    gfx::ImageList m_imlImages;
    bool m_bImagesLoaded = false;
    int m_nIdIndex = 1000;
    bool m_bDynamic = false;
    bool m_bBuilt = false;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
