#pragma once

// The calculators' code entry and help: a code edit that picks a security
// through the active master page's smart input (keypad digits open it with
// their digit), the number edits' key filter, and the help document on the
// help server. TWaccManager serves the WACC calculator and the other
// valuation calculators; TBetaManager the beta calculator, which also takes a
// sector. Main thread only.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/thread/ThreadAffinity.h"

class IZrContext;
class QLineEdit;
class QWidget;
class QKeyEvent;

namespace reportcentre::calc::ui {

class TZrCalcCodeEntry : public QObject {
public:
    TZrCalcCodeEntry(IZrContext* AContext, QWidget* ACalculatorForm);
    ~TZrCalcCodeEntry() override;

    // Raised after a code has been put into the code edit (or the edit was
    // emptied because nothing was picked).
    std::function<void()> OnInputSecurityID;
    // Smart input at a screen point with a first character: the picked
    // command's name, empty when cancelled. The master page's by default.
    std::function<std::string(int AX, int AY, char32_t AFirst)> PickFromSmartInput;
    // The error box (QMessageBox by default) and the document opener
    // (QDesktopServices by default).
    std::function<void(const std::string&)> ShowError;
    std::function<void(const std::string&)> OpenDocument;
    // The stock selector opened by the code edit's button: the first chosen
    // entry ("code[name]"), empty when cancelled or nothing was chosen.
    std::function<std::string()> SelectStock;

    // Enter clears the edit; a key picks through smart input; its button
    // opens the stock selector.
    void AttachCodeEdit(QLineEdit* AEdit);
    // Digits, one ".", Backspace; Enter reformats and moves on.
    void AttachNumberEdit(QLineEdit* AEdit);

    void edtCodeClick(QLineEdit& AEdit);
    // The key-down step; true when the key was consumed.
    bool OnEdCodeKeyDown(QLineEdit& AEdit, QKeyEvent& AKey);
    std::string GetSecurityNameById(const std::string& AId) const;
    std::string GetSecurityTypeById(const std::string& AId) const;
    // The help server's address (the "netserver" alias of the session).
    std::string HelpServerAddress() const;
    void ShowHelpPdf(const std::string& AFileName);

    QWidget* CalculatorForm() const { return FForm; }
    IZrContext* Context() const { return FContext; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // What happens after the selector gives nothing (WACC: focus moves on).
    virtual void SelectorGaveNothing(QLineEdit& AEdit);
    void FocusNext(QWidget& AFrom);
    platform::ThreadAffinity FThread;

private:
    IZrContext* FContext;
    QPointer<QWidget> FForm;
};

class TWaccManager : public TZrCalcCodeEntry {
public:
    using TZrCalcCodeEntry::TZrCalcCodeEntry;

protected:
    void SelectorGaveNothing(QLineEdit& AEdit) override;
};

class TBetaManager : public TZrCalcCodeEntry {
public:
    using TZrCalcCodeEntry::TZrCalcCodeEntry;

    std::string CurrentSector;
    int MemberTotal = 0;
    // Raised after a sector has been recognised.
    std::function<void()> OnGetMemberTotal;
    // Picks a sector by name (the calculators' sector picker), empty when
    // none was chosen.
    std::function<std::string(QWidget& AAt)> SelectSector;

    // The sector edit: typing opens the picker, it cannot be typed into.
    void AttachSectorEdit(QLineEdit* AEdit);
    void edtIndustryCodeChange(QLineEdit& AEdit);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QPointer<QLineEdit> FSectorEdit;
};

}  // namespace reportcentre::calc::ui
