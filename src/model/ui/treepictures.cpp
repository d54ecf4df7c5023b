// The pictures of the organisation trees.
#include "model/ui/treepictures.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <utility>

namespace osmir::ui {

// Turns a folder and a list of file names into a function from image index to icon. The returned
// function holds its own copies of both, so it may outlive the arguments it was made from. It
// builds the icon anew on each call and keeps none.
TCodeTreeModel::TImageProvider TreePicturesFrom(const std::filesystem::path& imageDir,
                                                std::vector<std::string> files) {
    return [imageDir, files = std::move(files)](int imageIndex) {
        // The negative test must come before the cast to size_t below, which would turn -1 into a
        // huge index.
        if (imageIndex < 0 || imageIndex >= static_cast<int>(files.size())) {
            return QIcon();
        }
        const std::string& name = files[static_cast<std::size_t>(imageIndex)];
        if (name.empty()) {
            return QIcon();
        }
        const QPixmap picture(QString::fromStdString((imageDir / name).string()));
        return picture.isNull() ? QIcon() : QIcon(picture);
    };
}

TCodeTreeModel::TImageProvider OrgTreePictures(const std::filesystem::path& imageDir) {
    return TreePicturesFrom(imageDir, {kTreeUnitPicture, kTreeGroupPicture,
                                       kTreeUnitSelectedPicture, kTreeGroupSelectedPicture});
}

} // namespace osmir::ui
