#pragma once

class QWidget;

namespace research::trade {
class TZrTADefine;
class TZrTAUserAssociate;
}  // namespace research::trade

namespace research::trade::ui {

// The two trading settings windows, as the integration drives them.
class IZrTradeForm {
public:
    virtual ~IZrTradeForm() = default;
    virtual QWidget* GetHandle() = 0;
    virtual TZrTADefine* GetDefine() const = 0;
    virtual TZrTAUserAssociate* GetUserAssociate() const = 0;
    virtual void SetDefine(TZrTADefine* AValue) = 0;
    virtual void SetUserAssociate(TZrTAUserAssociate* AValue) = 0;
    // Builds the content; may start installations.
    virtual void ShowTradeItemSettings() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace research::trade::ui
