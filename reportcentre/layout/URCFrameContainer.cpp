/*
 * Parses a layout's binding document once, in the constructor, and keeps copies of its control
 * records and script, so the getters need no XML tree.
 */
#include "reportcentre/layout/URCFrameContainer.h"

#include <pugixml.hpp>

#include "core/xml/XmlHelpers.h"
#include "reportcentre/common/URCCommon.h"

namespace reportcentre::layout {

// FMemo is filled before parsing, so Document() returns the whole text even when parsing fails.
TFrameContainer::TFrameContainer(std::string_view ADocument) : FMemo(ADocument) {
    pugi::xml_document doc;
    std::string error;
    if (!core::loadXmlText(doc, FMemo, &error)) {
        URCWriteLog("TFrameContainer : " + error);
        return;
    }
    if (!doc.child("root")) {
        URCWriteLog("TFrameContainer : the binding document has no root element");
        return;
    }
    if (pugi::xml_node components = doc.child("root").child("components")) {
        for (pugi::xml_node node : components.children()) {
            // Children that are not elements, such as text, would otherwise become records with
            // empty names.
            if (node.type() != pugi::node_element)
                continue;
            TControlRecord r;
            r.Name = node.attribute("n").value();
            r.Action = node.attribute("d").value();
            r.ClassType = node.attribute("c").value();
            FControls.push_back(std::move(r));
        }
    }
    // An empty script element still counts as a script: HasScript() is then true and GetScript()
    // gives a single line break.
    if (pugi::xml_node script = doc.child("root").child("script"))
        FScript = script.text().get();
}

std::string TFrameContainer::GetScript() const { return FScript ? *FScript + "\n" : std::string(); }

std::string TFrameContainer::GetControlsName() const {
    std::string names;
    for (const TControlRecord& r : FControls)
        names += r.Name + "\n";
    return names;
}

}  // namespace reportcentre::layout
