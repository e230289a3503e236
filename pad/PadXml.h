#pragma once

// The two XML steps the pad's settings and view files share.

#include "core/xml/XmlHelpers.h"

#include <pugixml.hpp>

#include <string>

namespace pad::xml {

// Visits the element children of a node, skipping text and comments.
template <class F>
void ForEachElement(pugi::xml_node AParent, F&& AVisit) {
    for (pugi::xml_node n : AParent.children())
        if (n.type() == pugi::node_element)
            AVisit(n);
}

inline std::string Attr(pugi::xml_node ANode, const char* AName) { return core::GetXmlAttrText(ANode, AName); }

}  // namespace pad::xml
