#pragma once

// TdmFinance: the icons the information centre's actions, tool buttons and
// grids share (17 images, 16 x 16; 8 is the "important" mark), and the
// attachment icons by file extension. Made on first use, kept until the
// program ends. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/ImageList.h"
#include "platform/thread/ThreadAffinity.h"

class QIcon;

namespace news::ui {

class TdmFinance {
public:
    static TdmFinance& CreateDM();

    const gfx::ImageList& il1() const { return FImages; }
    QIcon Icon(int AIndex) const;
    // The desktop's icon of files of that extension ("pdf"), as a one-image list.
    const gfx::ImageList* ExtensionIcon(const std::string& AExtension);
    static QIcon ExtensionQIcon(const std::string& AExtension);

private:
    TdmFinance();
    gfx::ImageList FImages{16, 16};
    std::vector<std::unique_ptr<QIcon>> FIcons;
    std::map<std::string, std::unique_ptr<gfx::ImageList>> FExtensionIcons;
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
