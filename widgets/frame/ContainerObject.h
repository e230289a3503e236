#pragma once

// The structure of the widget tree: TContainerObject holds child widgets and
// lays them out by Align inside its client rectangle; TFloatObject floats
// above the page and is dragged with the left button; TPageUndoData and
// TWidgetData record one page state for the frame's page history.
// Containers and floating objects are main thread only: a container checks
// the graphics object's platform::ThreadAffinity when it adds, takes or lays
// out children and when it goes. The page records are plain values.

#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace widgets {

class TContainerObject : public THQBaseWidget {
public:
    TContainerObject();
    // Frees the children it still holds (those not AutoDestroy are let go).
    ~TContainerObject() override;

    std::string_view ClassName() const override { return "TContainerObject"; }
    int GetWidgetType() const override { return kWidgetTypeContainer; }

    // Adopts a child; false (and the caller keeps it) for a floating object,
    // a child it holds already or one whose ID a child has (a message box
    // says so). With bDynamic the child and its subtree are registered with
    // the container's frame; a child the frame refuses is given back (false).
    bool AddChild(TGraphicsObject* Obj, bool bDynamic);
    // Lets a child go without freeing it; false when it is not a child.
    bool TakeChild(TGraphicsObject* Obj);
    const std::vector<TGraphicsObject*>& Children() const { return m_lstChild; }

    virtual gfx::Rect GetClientRect() const { return GetControlRect(); }
    virtual void RelayOut(bool bFireSizeChange);

    gfx::Rect GetPaintRect() const override;
    void PaintGP(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    void DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect) override;
    void SetVisible(bool v) override;
    void SetParentVisible(bool v) override;
    void OnShow() override;

    // Depth first over `page`: the first non-container whose ID is nDefObjID
    // takes the focus.
    static bool SetDefaultFocus(TGraphicsObject* page, std::int64_t nDefObjID);

    std::uint32_t DefFocusID() const { return FDefFocusID; }
    void SetDefFocusID(std::uint32_t v) { FDefFocusID = v; }

private:
    void PassVisibilityToChildren();

    std::uint32_t FDefFocusID = 0;
    std::vector<TGraphicsObject*> m_lstChild;
};

class TFloatObject : public THQBaseWidget {
public:
    TFloatObject();

    std::string_view ClassName() const override { return "TFloatObject"; }

    void DrawBorder(gfx::Canvas& dc, const gfx::Rect& rcRect) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnLButtonUp(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    bool OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) override;

private:
    void ActivateAll(bool onlySelf);
};

// One widget's part of a page state: a memory block and an object, both the
// record's own; what goes in is the widget's business.
class TWidgetDataObject {
public:
    virtual ~TWidgetDataObject() = default;
};

class TWidgetData {
public:
    std::vector<std::uint8_t> m_pData;
    std::unique_ptr<TWidgetDataObject> m_tData;
};

class TPageUndoData {
public:
    std::string m_strPageGroup;
    std::int32_t m_nPageID = 0;
    quotedata::CodeData m_code{};
    // Key: a widget's ID as decimal text.
    std::map<std::string, std::unique_ptr<TWidgetData>> m_lstPageWidgetData;

    // Frees one widget's record (null is ignored); it leaves the list.
    void FreeWidgetData(TWidgetData* data);
    void FreeAllWidgetData() { m_lstPageWidgetData.clear(); }
};

}  // namespace widgets
