#pragma once

#include <array>
#include <filesystem>
#include <string>

#include <QWidget>

#include "platform/thread/ThreadAffinity.h"

class QLabel;

// The status bar under the economic database page's work file: panel 0
// counts its series and the selection (with a lone derived series'
// formula), panel 1 names the template the work file came from. Main
// thread only; the page tells it when to look again.
namespace kovra {

class TWorkFileTreeView;

class TKovraWorkFileStatusBar : public QWidget {
public:
    explicit TKovraWorkFileStatusBar(QWidget* AParent);

    void Refresh(const TWorkFileTreeView& AView, const std::filesystem::path& AWorkFileName);
    // A panel's text; empty for one that does not exist.
    std::string Text(int APanel) const;

private:
    std::array<QLabel*, 2> FPanels{};
    platform::ThreadAffinity FThread;
};

}  // namespace kovra
