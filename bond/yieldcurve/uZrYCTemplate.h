#pragma once

// Yield-curve templates: named sets of up to five curves (each with an
// optional forward term) that a user saves from a display page and applies
// again. They live in "BondCurveTemplate.xml" of etc/BondAnalysis, read
// from the user's copy or else the installation's and written only to the
// user's copy, declared GB2312. The manager owns its templates. Main thread.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace bond::yieldcurve {

inline constexpr const char* kYCTemplateFile = "BondCurveTemplate.xml";

struct TCurveInterfixpProperty {
    std::string CurveName;     // the curve's text, with its family in parentheses where names repeat
    std::string longTimeTerm;  // the forward term in years, or empty
};
using TCurvePropertyArray = std::array<TCurveInterfixpProperty, 5>;

struct TYCTemplate {
    std::string TemplateName;
    bool IfChange = false;
    TCurvePropertyArray CurveArray;
};

class TYCConfigManager {
public:
    // The file read (the user's copy or the installation's) and the one written.
    std::filesystem::path ReadFile, WriteFile;
    std::vector<std::unique_ptr<TYCTemplate>> TemplateList;

    // Loads ReadFile (a missing one is an empty document); false with the
    // reason when it cannot be read, the list unchanged.
    bool LoadFromXML(std::string& AError);
    bool LoadFromText(std::string_view AText, std::string& AError);
    // Appends the document's templates; stops quietly at a malformed one.
    void InsertXmlToList();
    // Writes the template at the end of the file, in place of every entry
    // of its name. False with the reason when the file cannot be written.
    bool SaveTemplateToXML(const TYCTemplate& ATemplate, std::string& AError);
    // Removes every entry of the name from the file.
    bool DelTemplateFromXml(const std::string& ATemplateName, std::string& AError);
    std::string DocumentText() const;

    TYCTemplate* Find(const std::string& AName) const;
    // Replaces the template of that name in place, or appends it.
    void Put(std::unique_ptr<TYCTemplate> ATemplate);
    void Remove(const std::string& AName);
    // "我的模板", else "我的模板" and the first free counter from 1.
    std::string NewTemplateName(const std::vector<std::string>& ATaken) const;

private:
    bool Save(std::string& AError);
    pugi::xml_document FDoc;
};

}  // namespace bond::yieldcurve
