#pragma once

#include "platform/media_module.h"

#include <QString>

namespace quillora {

// The audio module of this build: loaded by its absolute path the first time a player needs it,
// and never unloaded. Returns nullptr when it cannot be loaded, with why (when given) set to one
// line that says what went wrong; later calls give the same answer without trying again.
MediaModule *audioModule(QString *why = nullptr);

namespace detail {

// Where audioModule() loads the module from: beside the executable on Windows; on Linux the
// package's private library folder, or beside the executable in a build tree.
QString audioModulePath();

// Loads the module at path and checks that it comes from build, without keeping the answer.
MediaModule *loadAudioModule(const QString &path, const char *build, QString *why);

} // namespace detail
} // namespace quillora
