// The pictures of the program folder's Img/ that the windows show.
#pragma once

#include <QPixmap>

#include <string_view>

namespace osmir {
class AppPaths;
}

namespace osmir::ui {

// The picture `fileName` of the program folder's Img/; a null pixmap when the file is missing or
// unreadable, so that a window without its artwork still works.
QPixmap ProgramPicture(const AppPaths& paths, std::string_view fileName);

} // namespace osmir::ui
