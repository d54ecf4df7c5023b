/*
 * Loads a picture by joining its file name to the picture folder that the given paths object
 * supplies.
 */
#include "base/ui/programpicture.h"

#include "base/apppaths.h"

#include <QString>

#include <string>

namespace osmir::ui {

QPixmap ProgramPicture(const AppPaths& paths, std::string_view fileName) {
    const auto file = paths.ImgDir() / std::string(fileName);
    return {QString::fromStdString(file.string())};
}

} // namespace osmir::ui
