#pragma once

// The RSS reader's channel dialogs: the name of a new group, a new channel
// (its address is checked to deliver a feed before it can be added, and the
// feed's title is proposed as its name) and a node's properties with the
// refresh interval. Modal; main thread only.

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>

#include "news/uZrDJNDLThread.h"
#include "platform/thread/ThreadAffinity.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace news::ui {

class TfrmNChannelGName : public QDialog {
public:
    explicit TfrmNChannelGName(QWidget* AOwner);
    void Button1Click();
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    platform::ThreadAffinity FThread;
};

class TfrmNChannel : public QDialog {
public:
    // ACheckFolder: where the checked download goes for the check (DJN/tmp).
    TfrmNChannel(QWidget* AOwner, TZrFeedFetcher AFetch, std::filesystem::path ACheckFolder);
    void Button1Click();
    bool Checked() const;
    QLineEdit* Edit1;  // address
    QLineEdit* Edit2;  // name
    QLabel* Label3;
    QPushButton* Button1;
    QPushButton* Button2;
    QWidget* Panel2;

private:
    void Check();
    void CheckFailed(const std::string& AText, const std::filesystem::path& AFile);

    TZrFeedFetcher FFetch;
    std::filesystem::path FCheckFolder;
    platform::ThreadAffinity FThread;
};

class TfrmChannelPro : public QDialog {
public:
    explicit TfrmChannelPro(QWidget* AOwner);
    void Button1Click();
    std::int32_t InterValue() const;
    void SetInterValue(std::int32_t AValue);
    QLineEdit* Edit1;  // caption
    QLineEdit* Edit2;  // address
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    platform::ThreadAffinity FThread;
};

}  // namespace news::ui
