// The larger pictures: the login window's background, the system area's background, the photo
// placeholder of the registration form and the window icon.
#pragma once

#include <QImage>

namespace osmir::artwork {

// 598 x 317. The login window puts its label, edit and buttons on the light panel.
QImage LoginBackground();

// 1280 x 720, stretched over the system area.
QImage SystemBackground();

// 120 x 150, the 4:5 portrait of the form's photo box.
QImage PhotoPlaceholder();

// 64 x 64 with a transparent surround.
QImage WindowIcon();

} // namespace osmir::artwork
