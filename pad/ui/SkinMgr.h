#pragma once

// TfrmSkinMgr: the pad workspace's skin. It holds the colours of the
// selected style of etc/HQ/skinstyle.xml, the title pictures, the image
// lists of the title-bar and panel buttons, and the glyph font. Every
// skinned window and control reads the one instance (Instance()). Without a
// skin (no file, no selected style) every colour stays black and the
// pictures are grey placeholders of their list's size, so the windows still
// show their buttons. Main thread only.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Objects.h"
#include "platform/thread/ThreadAffinity.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pad::ui {

// The state of a skinned title-bar or push button.
enum TBtnState : int { bsNormal = 0, bsMove = 1, bsPushDown = 2, bsDisable = 3 };

// Indexes of the button image lists.
enum SkinImageList : int {
    ilClose,
    ilMax,
    ilMin,
    ilHelp,
    ilOption,
    ilFile,
    ilGroup,
    ilUp,
    ilDown,
    ilMainPanelClose,
    ilMainPanelMin,
    ilCount
};

// "r, g, b" (blanks ignored, each component modulo 256) as 0x00BBGGRR.
// False, and `out` untouched, for fewer than three components or one that
// is no decimal integer.
bool ParseSkinColor(std::string_view text, gfx::Color& out);

class TfrmSkinMgr {
public:
    // Reads etc/HQ/skinstyle.xml (the user's copy first).
    TfrmSkinMgr();
    // Reads the given skin file; pictures from the resource library.
    explicit TfrmSkinMgr(const std::filesystem::path& skinFile);

    // The program's one skin, made on first use.
    static TfrmSkinMgr& Instance();
    // Replaces it (tests, or a reload after the skin file changed).
    static void SetInstance(std::unique_ptr<TfrmSkinMgr> mgr);

    // True when a selected style was read.
    bool Loaded() const { return loaded_; }

    const gfx::Font& MarlettFont() const { return FMarlettFont; }
    gfx::Color BorderOutColor = 0;
    gfx::Color BorderInnerColor = 0;
    gfx::Color BgColor = 0;
    gfx::Color ActiveColor = 0;
    gfx::Color SkinBtnNormalColor = 0;
    gfx::Color SkinBtnMouseInColor = 0;
    gfx::Color SkinBtnPushColor = 0;
    gfx::Color SkinBtnDisableColor = 0;
    gfx::Color SkinBtnOutBorder = 0;
    gfx::Color SkinBtnInnerBorder = 0;
    gfx::Color SkinBtnTextColor = 0;
    gfx::Color MenuBgColor = 0;
    gfx::Color MenuSelColor = 0;
    gfx::Color MenuBorderColor = 0;
    gfx::Color MenuTextColor = 0;
    // A skinned pop-up menu is showing.
    bool LHPMenuShow = false;

    const gfx::ImageList& BtnImage(SkinImageList i) const { return FBtnImageList[i]; }
    const gfx::ImageList& CloseBtnImage() const { return FBtnImageList[ilClose]; }
    const gfx::ImageList& MaxBtnImage() const { return FBtnImageList[ilMax]; }
    const gfx::ImageList& MinBtnImage() const { return FBtnImageList[ilMin]; }
    const gfx::ImageList& HelpBtnImage() const { return FBtnImageList[ilHelp]; }
    const gfx::ImageList& OptionBtnImage() const { return FBtnImageList[ilOption]; }
    const gfx::ImageList& FileBtnImage() const { return FBtnImageList[ilFile]; }
    const gfx::ImageList& GroupBtnImage() const { return FBtnImageList[ilGroup]; }
    const gfx::ImageList& UpBtnImage() const { return FBtnImageList[ilUp]; }
    const gfx::ImageList& DownBtnImage() const { return FBtnImageList[ilDown]; }
    const gfx::ImageList& MainPanelCloseBtnImage() const { return FBtnImageList[ilMainPanelClose]; }
    const gfx::ImageList& MainPanelMinBtnImage() const { return FBtnImageList[ilMainPanelMin]; }

    const gfx::Bitmap& TiltleImage() const { return FTitleImage; }
    const gfx::Bitmap& TitleActiveImage() const { return FTitleActiveImage; }
    const gfx::Bitmap& TitleHightLightImage() const { return FTitleHighLightImage; }
    const gfx::Bitmap& MainPanelTitleImage() const { return FMainPanelTitleImage; }
    const gfx::Bitmap& MainPanelTitleActiveImage() const { return FMainPanelTitleActiveImage; }
    const gfx::Bitmap& MainPanelTitleHighLightImage() const { return FMainPanelTitleHighLightImage; }
    const gfx::Bitmap& LogoMain() const { return FLogoMain; }

private:
    void LoadSkin(const std::filesystem::path& file);
    void LoadPictures();
    void UsePlaceholders();
    static std::array<gfx::ImageList, ilCount> EmptyLists();

    bool loaded_ = false;
    gfx::Font FMarlettFont;
    std::array<gfx::ImageList, ilCount> FBtnImageList = EmptyLists();
    gfx::Bitmap FTitleImage, FTitleActiveImage, FTitleHighLightImage;
    gfx::Bitmap FMainPanelTitleImage, FMainPanelTitleActiveImage, FMainPanelTitleHighLightImage;
    gfx::Bitmap FLogoMain;
    platform::ThreadAffinity FThread;
};

}  // namespace pad::ui
