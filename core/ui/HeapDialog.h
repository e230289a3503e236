#pragma once

// A dialog made with new for one modal step, in place of one on the stack:
// it is freed at the end of the scope unless it went already (with its
// owner, during its loop), so it is never freed twice. Run() watches the
// loop; after it the dialog is there only when dialog is true, and an
// Accepted answer means it is.
//
//     core::ui::HeapDialog<TfrmPicker> picker(this);
//     picker->Prepare(...);
//     if (picker.Run() != QDialog::Accepted)
//         return;  // cancelled, or this window went meanwhile
//     Use(picker->Chosen());

#include <QDialog>
#include <QPointer>
#include <utility>

#include "core/ui/ModalSteps.h"

namespace core::ui {

template <class TDialog>
class HeapDialog {
public:
    template <class... TArgs>
    explicit HeapDialog(TArgs&&... AArgs) : FDialog(new TDialog(std::forward<TArgs>(AArgs)...)) {}
    ~HeapDialog() { delete FDialog.data(); }
    HeapDialog(const HeapDialog&) = delete;
    HeapDialog& operator=(const HeapDialog&) = delete;

    // The modal loop, watched: Rejected when the dialog went during it (or
    // before).
    int Run() { return FDialog ? ExecWatched(FDialog.data(), true).value_or(QDialog::Rejected) : QDialog::Rejected; }

    TDialog* get() const { return FDialog.data(); }
    TDialog* operator->() const { return FDialog.data(); }
    TDialog& operator*() const { return *FDialog; }
    explicit operator bool() const { return !FDialog.isNull(); }

private:
    QPointer<TDialog> FDialog;
};

}  // namespace core::ui
