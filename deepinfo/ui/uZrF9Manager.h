#pragma once

#include <QPointer>

#include <map>
#include <string>

#include "core/contracts/ZrTypes.h"
#include "deepinfo/data/uZrF9DataTypes.h"

class IZrContext;

// Which kind of deep information a security is, whether the user may see
// it, and one deep-information page per master page.
namespace deepinfo::ui {

class TfrmF9SecInfo;

class TZrF9Manager {
public:
    explicit TZrF9Manager(IZrContext* AContext) : FContext(AContext) {}
    ~TZrF9Manager();
    TZrF9Manager(const TZrF9Manager&) = delete;
    TZrF9Manager& operator=(const TZrF9Manager&) = delete;

    // The singleton, made with the context on the first call.
    static TZrF9Manager* InitInstance(IZrContext* AContext);
    static TZrF9Manager* GetInstance();
    // Frees the singleton and its pages.
    static void FreeInstance();

    // stNone when the shared cache does not hold the code.
    static data::TZrF9SecType GetF9SecType(IZrContext* AContext, const std::string& ACode);
    // By the kind's function right; roles S2 and S7 see every kind (logged).
    static bool IsAuthorized(IZrContext* AContext, data::TZrF9SecType ASecType);

    // Shows the page of the active master page for the current security,
    // at a subject when its name is given. An unknown kind is shown as an
    // error and changes nothing; refusals of the page pass out.
    void ShowF9Subject(const std::string& ADefaultSubjectName);
    // The page of a master page, null when it has none.
    TfrmF9SecInfo* PageOf(ZrHandle AMasterPage) const;

private:
    IZrContext* FContext;
    // Qt frees a page with its master page: the entry then reads null.
    std::map<ZrHandle, QPointer<TfrmF9SecInfo>> FFormList;
};

}  // namespace deepinfo::ui
