#pragma once

#include "platform/gfx/ImageList.h"

// The report centre's picture lists, drawn by the program itself: the
// grids' markers (TZrComponentDM) and the main frame's and favourites
// dialogs' icons (TZrURCImageDM). Each list is made on first use and lives
// to the end of the process; its pictures never change.
namespace reportcentre {

// The grid markers, 16 × 16, white transparent.
enum TURCGridImage { giMemo = 0, giLink = 1, giSortAsc = 2, giSortDesc = 3, giFilter = 4 };

class TZrComponentDM {
public:
    static const TZrComponentDM& Instance();
    const gfx::ImageList& il1() const { return FList; }

private:
    TZrComponentDM();
    gfx::ImageList FList;
};

// 11 icons of 16 × 16 for the main frame and the favourites dialogs.
class TZrURCImageDM {
public:
    static const TZrURCImageDM& CreateURCImageDM();
    const gfx::ImageList& ImageList1() const { return FList; }

private:
    TZrURCImageDM();
    gfx::ImageList FList;
};

}  // namespace reportcentre
