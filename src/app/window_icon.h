#pragma once

#include <QIcon>

namespace quillora {

// The logo as the window's icon, in the sizes window managers and task bars ask for.
QIcon applicationIcon();

} // namespace quillora
