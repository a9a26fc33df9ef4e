#include "platform/audio_module/audio_backend.h"

#include <QLibrary>
#include <QStringList>

namespace quillora {
namespace {

// The GStreamer elements that Qt's player builds its pipeline from, whether or not the sound needs
// each: Qt 6.4 adds them to its bins unchecked, and a missing one crashes the process inside Qt
// (an assertion in gst_bin_add, then a null element used). The MP3's own decoder is not among
// them: without it the sound fails to load, which the player reports like any other media error.
constexpr const char *requiredElements[] = {
    "queue",         "input-selector", "identity",      "fakesink", // core elements
    "uridecodebin",  "audioconvert",   "audioresample", "volume",   // plugins-base
    "videoconvert",  "videoscale",                                  // plugins-base (Qt's video branch)
    "autoaudiosink",                                                // plugins-good
};

struct GstApi {
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    InitCheck initCheck = nullptr;
    FactoryFind factoryFind = nullptr;
    ObjectUnref objectUnref = nullptr;
};

// The answer for this process: GStreamer's plug-ins do not come and go while we run, and asking
// GStreamer's registry again costs time on the UI thread.
QString checkGStreamer() {
    // Loaded by name at run time rather than linked: the launcher's start-up must not pay for
    // GStreamer before its first frame, and Qt's own plug-in loads the same library moments later.
    QLibrary library(QStringLiteral("gstreamer-1.0"), 0);
    if (!library.load())
        return QStringLiteral("GStreamer is not installed (%1); install gstreamer1.0-plugins-base and "
                              "gstreamer1.0-plugins-good")
            .arg(library.errorString());
    GstApi gst;
    gst.initCheck = reinterpret_cast<GstApi::InitCheck>(library.resolve("gst_init_check"));
    gst.factoryFind = reinterpret_cast<GstApi::FactoryFind>(library.resolve("gst_element_factory_find"));
    gst.objectUnref = reinterpret_cast<GstApi::ObjectUnref>(library.resolve("gst_object_unref"));
    if (!gst.initCheck || !gst.factoryFind || !gst.objectUnref)
        return QStringLiteral("the GStreamer library %1 lacks the functions of GStreamer 1.x").arg(library.fileName());
    // GStreamer's own error is not read here: its type would need GLib, and "could not start" is
    // what a user can act on.
    if (!gst.initCheck(nullptr, nullptr, nullptr))
        return QStringLiteral("GStreamer could not start");

    QStringList missing;
    for (const char *name : requiredElements) {
        if (void *factory = gst.factoryFind(name))
            gst.objectUnref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    // The library stays loaded: GStreamer cannot be unloaded once started.
    if (missing.isEmpty())
        return {};
    return QStringLiteral("GStreamer lacks the elements that playing sound needs (%1); install "
                          "gstreamer1.0-plugins-base and gstreamer1.0-plugins-good")
        .arg(missing.join(QStringLiteral(", ")));
}

bool gstreamerChosen() {
    // The user's own choice of Qt's media backend is kept; only GStreamer is ours to check.
    const QByteArray backend = qgetenv("QT_MEDIA_BACKEND");
    return backend.isEmpty() || backend == "gstreamer";
}

} // namespace

bool audioBackendAvailable(QString *why) {
    if (!gstreamerChosen())
        return true;
    static const QString problem = checkGStreamer();
    if (problem.isEmpty())
        return true;
    if (why)
        *why = problem;
    return false;
}

} // namespace quillora
