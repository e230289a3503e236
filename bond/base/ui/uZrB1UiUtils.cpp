/*
 * Free functions that work on the widgets, combos and charts handed to them and keep no state of
 * their own. The ones that reach the application start from the context, step through its master
 * page, cache, browser or session, and give up quietly when a link in that chain is null. The
 * smart input turns a control's place into a screen position and the chosen command into a
 * security. Help documents go out through the replaceable URL hook instead of the embedded
 * browser.
 */
#include "bond/base/ui/uZrB1UiUtils.h"

#include "bond/base/ui/uZrB1UiHooks.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

#include "Components/tzmchart/uZrZMChart.h"
#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/IPagr.h"
#include "core/datetime/ServerClock.h"
#include "core/format/ZrFormat.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/QtKeys.h"
#include "core/url/ServerAddress.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "platform/text/Text.h"

namespace bond::base::ui {

namespace {

// Above this height the smart-input box opens lower, clear of the control.
constexpr int kLowerAbove = 350;
constexpr int kLowerBy = 210;

}  // namespace

// The emptiness test must come first, since at(0) needs a character and keys such as the arrows
// carry no text.
bool OpensSmartInput(const QKeyEvent& AKey) { return !AKey.text().isEmpty() && AKey.text().at(0).isLetterOrNumber(); }

QPoint GetControlPosInPage(QWidget* AControl, QWidget* APage) {
    QPoint pos;
    // Stops before adding the page's own position, so the sum is relative to the page. If APage is
    // not an ancestor, the walk runs to the top-level window and includes its position too.
    for (QWidget* w = AControl; w && w != APage; w = w->parentWidget())
        pos += w->pos();
    return pos;
}

ZrPtr<IZrSecurity> PickSecurityForControl(IZrContext* AContext, QWidget* APage, QWidget* AControl,
                                          const QKeyEvent& AKey) {
    const ZrPtr<IZrMasterPage> master = AContext ? AContext->GetActiveMasterPage() : nullptr;
    if (!master || !APage || !AControl)
        return nullptr;
    QPoint pos = GetControlPosInPage(AControl, APage);
    // The shift is made in page coordinates, before mapping to the screen: a control at y = 100
    // gives 310, one at 349 gives 559, and one at 350 stays at 350.
    if (pos.y() < kLowerAbove)
        pos.ry() += kLowerBy;
    const QPoint screen = APage->mapToGlobal(pos);
    TZrCommand* chosen = master->ShowSmartInputEx2(TPoint{screen.x(), screen.y()}, anBottomLeft,
                                                   core::SmartInputFirstChar(core::VirtualKeyFromQt(AKey)),
                                                   core::SectorCategoryBit(bscBond));
    // A cancelled box gives a null command, so the cache is not asked at all.
    const ZrPtr<IZrCache> cache = chosen ? AContext->GetCache() : nullptr;
    return cache ? cache->GetSecurity(chosen->CommandName()) : nullptr;
}

void OpenWebPage(IZrContext* AContext, const std::string& AURL) {
    const ZrPtr<IZrPagr> pagr = AContext ? AContext->GetPagr() : nullptr;
    if (!pagr)
        return;
    // The raw pointers come from temporaries that last until the end of this statement, so they
    // are valid only during the call.
    const ZrPtr<IZrPagrPage> page = pagr->GetPagrPageEmbedded(
        AContext->GetSession().get(), AContext->GetActiveMasterPage().get(), AContext->GetMasterPageHandle());
    if (!page)
        return;
    page->SetPageCaption("");
    page->Show();
    page->BringToFront();
    page->Navigate(AURL);
}

void OpenB1HelpDocument(IZrContext* AContext, const std::string& AFileName) {
    if (AFileName.empty() || !AContext)
        return;
    const ZrPtr<IZrSession> session = AContext->GetSession();
    const std::string server = session ? session->GetQualifiedServerByAlias("netserver") : std::string();
    if (server.empty())
        return;
    // Only a page of the help server opens, in the desktop's browser.
    const QUrl url(QString::fromStdString(server + "/zelmnet/Bulletin/help/" + AFileName), QUrl::StrictMode);
    // A server string without a scheme ends up here with one that matches neither name, and
    // nothing opens.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        if (const auto& open = B1UiHooks().OpenUrl)
            open(url.toString(QUrl::FullyEncoded).toStdString());
}

void SetB1ControlText(QWidget* AControl, const std::string& AText) {
    if (!AControl)
        return;
    const QString text = QString::fromStdString(AText);
    // setProperty returns false when the widget's class declares no "text" property; the window
    // title then takes the text.
    if (!AControl->setProperty("text", text))
        AControl->setWindowTitle(text);
}

std::string GetComboSelectedText(const QComboBox& ACombo) {
    // With no item selected, text typed into an editable combo is not returned either.
    return ACombo.currentIndex() < 0 ? std::string() : ACombo.currentText().toStdString();
}

std::string GetComboCheckedText(zmcombo::TZMComboBox& ACombo) {
    // This changes the control itself, which is why the combo is not const; the items are read
    // again afterwards to include the new tick.
    if (ACombo.SelectedItems().empty())
        ACombo.SetChkList("0");
    return platform::text::joinDelimited(ACombo.SelectedItems());
}

tzmchart::TZrSeries* FindChartSeries(tzmchart::TZMChartCore& AChart, const std::string& AName) {
    const int index = AChart.AllSe().GetSeriesIndex(AName);
    // The pointer leads into the chart's own series, so the chart keeps ownership.
    return index < 0 ? nullptr : &AChart.AllSe()[index];
}

void AddChartPlaceholderPoint(tzmchart::TZMChartCore& AChart) {
    tzmchart::TZrAllSeries& all = AChart.AllSe();
    if (all.Count() == 0)
        return;
    // One point in one series is enough to leave the whole chart untouched.
    for (int i = 0; i < all.Count(); ++i)
        if (!all[i].Data.empty())
            return;
    tzmchart::TZrSeries& first = all[0];
    if (first.IsXlabelDate) {
        // The cast drops the time of day, so 45000.75 becomes 45000 and the point sits on the date
        // itself.
        const TDateTime today = static_cast<int>(core::ServerDateTimeNow());
        AChart.AddSeriesData(first.Name, today, 100, core::format::FormatDate(today), false);
    } else {
        AChart.AddSeriesData(first.Name, 0, 0, "100", false);
        first.LineColor = 0xFFFFFF;
    }
}

}  // namespace bond::base::ui
