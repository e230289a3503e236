/*
 * Judges page elements by one ordered table and uses that table twice. TrimWebVideoPage walks an
 * in-memory tree and records a style on each child, and WebVideoTrimScript prints the same rows
 * into a self-running JavaScript function. An element that matches no row is hidden but keeps its
 * space, and the body itself is not judged. A change to the matching or to the default action has
 * to be made in both the C++ and the script text.
 */
#include "pad/WebVideoTrim.h"

namespace pad {

namespace {

enum class TrimAttr : std::uint8_t { Class, Id };

struct Row {
    const char* tag;
    TrimAttr attr;
    const char* value;
    TWebTrimAction action;
};

// In the order the rules are tried.
constexpr Row kRows[] = {
    {"DIV", TrimAttr::Class, "top_bar", TWebTrimAction::DisplayNone},
    {"DIV", TrimAttr::Class, "top", TWebTrimAction::DisplayNone},
    {"DIV", TrimAttr::Class, "breadcrumb", TWebTrimAction::DisplayNone},
    {"DIV", TrimAttr::Class, "videos-channel-aggregation-line", TWebTrimAction::DisplayNone},
    {"DIV", TrimAttr::Id, "container", TWebTrimAction::Keep},
    {"DIV", TrimAttr::Id, "main", TWebTrimAction::Keep},
    {"DIV", TrimAttr::Id, "videos-channel-aggregation", TWebTrimAction::Keep},
    {"DIV", TrimAttr::Id, "region-content", TWebTrimAction::Keep},
    {"DIV", TrimAttr::Id, "contentWraper", TWebTrimAction::Keep},
    {"DIV", TrimAttr::Class, "top-videos", TWebTrimAction::Keep},
    {"OBJECT", TrimAttr::Id, "div-player-id", TWebTrimAction::Keep},
};

void walk(TWebElement& e) {
    for (TWebElement& child : e.children) {
        switch (WebTrimRule(child.tagName, child.className, child.id)) {
            case TWebTrimAction::DisplayNone:
                child.display = "none";
                break;
            case TWebTrimAction::Hide:
                child.visibility = "hidden";
                break;
            case TWebTrimAction::Keep:
                break;
        }
        // Goes below hidden and removed elements too, so a kept child there has empty styles of
        // its own. WebElementShown therefore has to check the ancestors as well.
        walk(child);
    }
}

// A JavaScript string literal of a table text (the table holds plain ASCII).
std::string quoted(const char* s) { return std::string("'") + s + "'"; }

}  // namespace

TWebTrimAction WebTrimRule(const std::string& ATag, const std::string& AClass, const std::string& AId) {
    // Order matters when class and id both match: a DIV with class "top" and id "main" gets
    // DisplayNone, because the class row comes first. Class "top wide" matches no class row, since
    // the whole text is compared.
    for (const Row& r : kRows)
        if (ATag == r.tag && (r.attr == TrimAttr::Class ? AClass : AId) == r.value)
            return r.action;
    return TWebTrimAction::Hide;
}

void TrimWebVideoPage(TWebElement& ABody) { walk(ABody); }

// An empty path means the body and gives true; an index past the last child gives false.
bool WebElementShown(const TWebElement& ABody, const std::vector<std::size_t>& APath) {
    const TWebElement* e = &ABody;
    for (std::size_t i : APath) {
        if (i >= e->children.size())
            return false;
        e = &e->children[i];
        if (e->display == "none" || e->visibility == "hidden")
            return false;
    }
    return true;
}

std::string WebVideoTrimScript() {
    std::string rows;
    // Rows hold only DisplayNone and Keep, so one digit is enough: 1 or 0. The script's 2 is its
    // answer for no match. The comma after the last row adds no element to a JavaScript array.
    for (const Row& r : kRows) {
        rows += "[" + quoted(r.tag) + "," + (r.attr == TrimAttr::Class ? "'className'" : "'id'") + "," +
                quoted(r.value) + "," + (r.action == TWebTrimAction::DisplayNone ? "1" : "0") + "],";
    }
    // className and id are the attributes' whole texts; the element's own
    // tagName is upper case for HTML documents, as the table expects.
    return "(function(){var rows=[" + rows +
           "];"
           "function rule(e){for(var i=0;i<rows.length;i++){var r=rows[i];"
           "if(e.tagName===r[0]&&String(e[r[1]]||'')===r[2])return r[3];}return 2;}"
           "function walk(p){var c=p.children;for(var i=0;i<c.length;i++){var e=c[i],a=rule(e);"
           "if(a===1)e.style.display='none';else if(a===2)e.style.visibility='hidden';walk(e);}}"
           "if(document.body)walk(document.body);})();";
}

}  // namespace pad
