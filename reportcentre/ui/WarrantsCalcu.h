#pragma once

// The warrant calculator: listed, user and followed warrants in a tree, the
// chosen warrant's parameters, and its valuation by the data broker. The
// warrant editor of the user's own warrants is here too. Main thread only.

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/calc/URCWarrantList.h"
#include "reportcentre/calc/WarrantModel.h"
#include "reportcentre/calc/ui/URCCalculatorForm.h"

class IZrContext;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reportcentre::calc::ui {
class TWaccManager;
class TZrCalcCodeEntry;
}  // namespace reportcentre::calc::ui

namespace reportcentre::ui {

// A user's own warrant, as the editor sets it.
struct TUserWarrant {
    std::string Code, Name, StockCode, StockName;
    double ExercisePrice = 0, ExerciseRatio = 0, WarrantShares = 0, PutPrice = 0, WarrantPrice = 0;
    int ExerciseClass = 0, ExerciseType = 0, WarrantStyle = 0;
    std::string ListingStart, ExerciseStart, ExerciseEnd, Maturity;  // "YYYYMMDD"
    // Kept from the warrant file; the editor does not show them.
    double CapitalStock = 0, StockPrice = 0;
};

// The editor of a user warrant ("自定义权证信息").
class TfrmOPCEdit : public QDialog {
public:
    explicit TfrmOPCEdit(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    void SetWarrant(const TUserWarrant& AWarrant);
    TUserWarrant Warrant() const;
    // The underlying stock's code: an A or B share shows its name.
    void AcceptStockCode(const std::string& AText);
    // OK: refused (with its message) without a stock or a name.
    void TryAccept();
    std::function<void(const std::string&)> ShowMessage;
    // The stock edit's smart input.
    calc::ui::TZrCalcCodeEntry& CodeEntry() { return *FCodeEntry; }
    QLineEdit* edtSecurityID() const { return FSecurity; }
    QLabel* lbSecurityName() const { return FSecurityName; }
    QLineEdit* edtWarrantName() const { return FName; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // False when the editor went while the box was up.
    bool Message(const std::string& AText);
    IZrContext* FContext;
    calc::ui::TZrCalcCodeEntry* FCodeEntry;
    QLineEdit *FSecurity, *FName, *FPrice, *FRatio, *FShares, *FPut;
    QLabel* FSecurityName;
    QComboBox *FClass, *FType, *FStyle;
    QDateEdit *FListing, *FExStart, *FExEnd, *FMaturity;
    platform::ThreadAffinity FThread;
};

inline constexpr const char* kWarrantsLayoutID = "uframeWarrantsCalcu";
inline constexpr const char* kWarrantsLayoutPath = "WarrantsCalcu";

// The calculator on its layout "uframeWarrantsCalcu": the layout's script
// loads the chosen warrant's arguments, checks and sends the valuation and
// places its answer; this form fills the tree, keeps the warrant list and
// the user's warrants, checks typed codes against the security cache and
// filters the number edits' keys.
class TfrmWarrantsCalcu : public calc::ui::TfrmURCCalculatorBase {
public:
    explicit TfrmWarrantsCalcu(QWidget* AParent = nullptr, IZrContext* AContext = nullptr);
    ~TfrmWarrantsCalcu() override;

    // The code entry (smart input, the warrant selector) and the
    // calculators' help.
    calc::ui::TWaccManager& Help() { return *FManager; }
    // The listed warrants (code, name); the cache's warrant sectors unless
    // set.
    std::function<std::vector<std::pair<std::string, std::string>>()> ListedWarrants;
    // The sectors the user follows; none unless set.
    std::function<std::vector<std::string>()> FollowedSectors;
    // Edits a warrant; nullopt when cancelled (the editor dialog unless set).
    std::function<std::optional<TUserWarrant>(const TUserWarrant&)> EditWarrant;
    // The clock of new warrants' codes: hour, minute, second, millisecond.
    std::function<std::array<int, 4>()> Now;

    // Reads the user's own warrants from their file (UserWarrantInfo.xml),
    // and the listed warrants' file when given; every later change of the
    // user's warrants is written back to theirs. Without a file they last as
    // long as the form.
    void LoadUserWarrants(const std::filesystem::path& AUserFile, const std::filesystem::path& ASystemFile = {});
    const calc::TwlWarrantList& WarrantList() const { return FWarrantList; }
    // Fills the layout's tree (listed, user, followed); the layout's arrival
    // fills it too.
    void BuildTree();
    // The code typed into edtCode.
    void CheckCode(const std::string& AText);
    // The layout's calculation (btnOK).
    void Calculate();
    void AddWarrant();
    void EditCurrent();
    void DeleteCurrent();
    // The loads of a followed sector's warrants (for tests).
    int SectorLoads() const { return FSectorLoads; }

    QTreeWidget* twSection() const;
    QDateEdit* dtpDateF() const;
    QDateEdit* dtpDQRQ() const;
    QPushButton* btnOK() const;
    const std::vector<TUserWarrant>& UserWarrants() const { return FUser; }
    // The kind of warrant shown (edtTmpCode's Tag): 1 listed, 2 user, 3
    // followed.
    int TmpTag() const;

protected:
    void LayoutReady(TfrmBinderFrame& AFrame) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The warrant as the editor (or EditWarrant) returns it; none when cancelled.
    std::optional<TUserWarrant> AskWarrant(const TUserWarrant& AWarrant);
    void ClearParam();
    void ShowNode(QTreeWidgetItem* AItem);
    void ShowUserWarrant(const TUserWarrant& AWarrant);
    // edtTmpCode takes a kind and a code without raising its change.
    void SetTmpCode(int AKind, const std::string& ACode);
    void LoadSector(QTreeWidgetItem* AItem);
    bool IsWarrant(const std::string& ACode) const;
    void SaveUserWarrants();

    std::unique_ptr<calc::ui::TWaccManager> FManager;
    QToolButton *FAdd, *FEdit, *FDel;
    std::vector<TUserWarrant> FUser;
    calc::TwlWarrantList FWarrantList;
    bool FUserFileLoaded = false;
    int FSectorLoads = 0;
};

}  // namespace reportcentre::ui
