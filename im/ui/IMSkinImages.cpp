#include "im/ui/IMSkinImages.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "im/common/uIMConfiger.h"
#include "im/common/uZrIMLog.h"
#include "im/ui/IMDrawing.h"

namespace im::ui {
namespace {

QImage readPicture(const std::filesystem::path& AFile) {
    QImage image(QString::fromStdString(AFile.string()));
    if (image.isNull())
        WriteIMLog("GetConfigImage: no picture in " + AFile.string());
    return image;
}

}  // namespace

std::optional<TIMSkinImage> SkinImage(const TConfigerData& ADocument, std::initializer_list<std::string_view> APath) {
    const std::optional<TConfigImage> found = ADocument.FindPicture(APath);
    if (!found)
        return std::nullopt;
    const QImage image = readPicture(found->File);
    if (image.isNull())
        return std::nullopt;
    return TIMSkinImage{FromQImage(image), found->Width > 0 ? found->Width : image.width(),
                        found->Height > 0 ? found->Height : image.height()};
}

std::optional<gfx::Bitmap> SkinPicture(const TConfigerData& ADocument, std::initializer_list<std::string_view> APath) {
    std::optional<TIMSkinImage> image = SkinImage(ADocument, APath);
    if (!image)
        return std::nullopt;
    return std::move(image->Picture);
}

std::optional<TIMSkinImage> GetConfigImage(const TConfigerData& ADocument, std::string_view APathNodeName,
                                           std::string_view AImgNodeName) {
    return SkinImage(ADocument, {APathNodeName, AImgNodeName});
}

std::optional<TIMSkinImage> GetConfigImage(std::string_view APathNodeName, std::string_view AImgNodeName) {
    return GetConfigImage(TConfigerData::CreateConfigData(), APathNodeName, AImgNodeName);
}

std::optional<QCursor> GetCursor(const TConfigerData& ADocument, std::string_view ACursorName) {
    const std::optional<std::filesystem::path> file = ADocument.GetCursorFile(ACursorName);
    if (!file)
        return std::nullopt;
    const QImage image = readPicture(*file);
    if (image.isNull())
        return std::nullopt;
    return QCursor(QPixmap::fromImage(image), image.width() / 2, image.height() / 2);
}

std::optional<QCursor> GetCursor(std::string_view ACursorName) {
    return GetCursor(TConfigerData::CreateConfigData(), ACursorName);
}

}  // namespace im::ui
