#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "im/ui/IMControl.h"
#include "platform/gfx/Bitmap.h"

namespace im {
class TConfigerData;
class TIMEmoticon;
class IIMChatForm;
}  // namespace im

// The portrait pictures (chosen by number) as a grid of thumbnails with a
// hover and a selection frame, the process-wide portrait source, its gray
// copies, and the emoticon picker built the same way. Main thread only.
namespace im::ui {

struct TImageListConfig {
    int FImageCount = 0;
    int FImageHeight = 40;
    int FImageColCount = 5;
    int FImageMargin = 6;
    std::string FImageSubstr;
};

struct FImageFileConfig {
    std::string ConfigNodeName;
    std::filesystem::path ImageFilePath;
};

// The size a grid of pictures needs.
gfx::Size PortraitGridSize(const TImageListConfig& AConfig);

class TIMPortrait : public TIMControl {
public:
    // The process-wide frame, from the library's skin and portrait folder.
    static TIMPortrait& CreatePortraitFrame();
    // Tests install one made from a fixture (null: made again on next use).
    static void SetPortraitFrame(std::unique_ptr<TIMPortrait> AFrame);

    // From a skin document and the folder of the pictures.
    TIMPortrait(const TConfigerData* ADocument, std::filesystem::path AFolder);
    ~TIMPortrait() override;

    // Picture AImageIndex; picture 0 for a number out of range or without a
    // picture; null when no picture was loaded at all.
    const gfx::Bitmap* GetPortrait(int AImageIndex) const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AIndex);
    int PnlWidth() const { return FPnlWidth; }
    int PnlHeight() const { return FPnlHeight; }
    const TImageListConfig& ImageConfig() const { return FImageConfig; }
    int ImageCount() const { return int(FImageArray.size()); }
    bool HasImage(int AIndex) const {
        return AIndex >= 0 && AIndex < ImageCount() && FImageArray[std::size_t(AIndex)].has_value();
    }
    // Where picture i sits.
    gfx::Rect ImageRect(int AIndex) const;
    // The frames: shown, and where (the picture's rectangle grown by 2).
    bool HoverShown() const { return FHoverShown; }
    int HoverTag() const { return FHoverTag; }
    bool SelectionShown() const { return FSelShown; }

    void Paint(gfx::Canvas& ACanvas) override;
    void MouseMove(gfx::Point APoint) override;
    void MouseUp(TIMMouseButton AButton, gfx::Point APoint) override;
    void MouseLeave() override;

protected:
    struct TNoLoad {};
    TIMPortrait(TNoLoad, FImageFileConfig AFileInfo) : FFileInfo(std::move(AFileInfo)) {}
    // Reads the skin's configuration and the pictures.
    void Load(const TConfigerData* ADocument);
    virtual std::optional<gfx::Bitmap> LoadImage(int AIndex);
    // A click on the hover frame.
    virtual void HoverClicked();

    int FPnlWidth = 200;
    int FPnlHeight = 200;
    int FImageIndex = -1;
    TImageListConfig FImageConfig;
    std::vector<std::optional<gfx::Bitmap>> FImageArray;
    FImageFileConfig FFileInfo;
    bool FHoverShown = false;
    int FHoverTag = -1;
    bool FSelShown = false;
    int FSelTag = -1;
    bool FArranged = false;
};

// Gray copies of the portraits for people who are not available.
class TIMPortraitGray {
public:
    static TIMPortraitGray& CreatePortraitGrayFrame();
    static void FreePortraitGrayFrame();

    // The gray copy of a portrait number (its absolute value; above 100:
    // 0), made from the colour portrait on first use; null without one.
    const gfx::Bitmap* GetPortrait(int AImageIndex);
    std::size_t SlotCount() const { return FGrayImageArray.size(); }
    bool HasSlot(int AIndex) const {
        return AIndex >= 0 && std::size_t(AIndex) < FGrayImageArray.size() && FGrayImageArray[std::size_t(AIndex)];
    }

private:
    platform::ThreadAffinity FThread;
    std::vector<std::unique_ptr<gfx::Bitmap>> FGrayImageArray = std::vector<std::unique_ptr<gfx::Bitmap>>(25);
};

// The emoticon picker (and loader of the emoticon list).
class TIMEmotionsForm : public TIMPortrait {
public:
    // The handler sets AChatForm to the chat form the emoticon goes to; it
    // then gets the focus and 3032.
    using TIMEmoticonEvent = std::function<void(const TIMEmoticon& AEmoticon, IIMChatForm*& AChatForm)>;

    TIMEmotionsForm(const TConfigerData* ADocument, std::filesystem::path AFolder);
    // The emoticon folder and the library's skin.
    TIMEmotionsForm();

    TIMEmoticonEvent OnSelectedEmoticon;
    std::function<void()> OnHideEmote;

protected:
    std::optional<gfx::Bitmap> LoadImage(int AIndex) override;
    void HoverClicked() override;
};

// Fills the emoticon list from the emoticon pictures, once.
void LoadEmoticonList();

// A picture file read through Qt; nullopt when it is none.
std::optional<gfx::Bitmap> ReadPictureFile(const std::filesystem::path& AFile);

}  // namespace im::ui
