#include "platform/linux/x11_startup.h"

#include "identity.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace quillora::x11 {
namespace {

// The few libxcb calls this needs, looked up in the library that Qt's X11 plug-in has loaded
// already: linking it would load it at every start, on Wayland too.
struct Xcb {
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;

    static const Xcb *get() {
        static const Xcb loaded = [] {
            Xcb xcb;
            QLibrary library(QStringLiteral("xcb"), 1);
            if (!library.load())
                return xcb;
            xcb.internAtom = reinterpret_cast<decltype(internAtom)>(library.resolve("xcb_intern_atom"));
            xcb.internAtomReply = reinterpret_cast<decltype(internAtomReply)>(library.resolve("xcb_intern_atom_reply"));
            xcb.sendEvent = reinterpret_cast<decltype(sendEvent)>(library.resolve("xcb_send_event"));
            xcb.flush = reinterpret_cast<decltype(flush)>(library.resolve("xcb_flush"));
            xcb.getSetup = reinterpret_cast<decltype(getSetup)>(library.resolve("xcb_get_setup"));
            xcb.rootsIterator = reinterpret_cast<decltype(rootsIterator)>(library.resolve("xcb_setup_roots_iterator"));
            xcb.getProperty = reinterpret_cast<decltype(getProperty)>(library.resolve("xcb_get_property"));
            xcb.getPropertyReply =
                reinterpret_cast<decltype(getPropertyReply)>(library.resolve("xcb_get_property_reply"));
            xcb.propertyValue = reinterpret_cast<decltype(propertyValue)>(library.resolve("xcb_get_property_value"));
            xcb.propertyValueLength =
                reinterpret_cast<decltype(propertyValueLength)>(library.resolve("xcb_get_property_value_length"));
            return xcb;
        }();
        const bool complete = loaded.internAtom && loaded.internAtomReply && loaded.sendEvent && loaded.flush &&
                              loaded.getSetup && loaded.rootsIterator && loaded.getProperty &&
                              loaded.getPropertyReply && loaded.propertyValue && loaded.propertyValueLength;
        return complete ? &loaded : nullptr;
    }

    xcb_atom_t atom(xcb_connection_t *connection, const char *name) const {
        xcb_intern_atom_reply_t *reply =
            internAtomReply(connection, internAtom(connection, false, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    xcb_window_t root(xcb_connection_t *connection) const { return rootsIterator(getSetup(connection)).data->root; }

    // A request of the window manager's conventions (EWMH) about window: a client message of
    // 32-bit values sent to the root window, where the manager listens.
    void askWindowManager(xcb_connection_t *connection, xcb_window_t window, const char *type,
                          const std::array<quint32, 5> &data) const {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(connection, type);
        std::copy(data.begin(), data.end(), event.data.data32);
        sendEvent(connection, false, root(connection),
                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                  reinterpret_cast<const char *>(&event));
    }

    // The first 32-bit value of a property of window; nothing when it has none.
    std::optional<quint32> cardinal(xcb_connection_t *connection, xcb_window_t window, const char *name,
                                    xcb_atom_t type) const {
        xcb_get_property_reply_t *reply = getPropertyReply(
            connection, getProperty(connection, false, window, atom(connection, name), type, 0, 1), nullptr);
        std::optional<quint32> value;
        if (reply && reply->format == 32 && propertyValueLength(reply) >= 4)
            value = *static_cast<const quint32 *>(propertyValue(reply));
        std::free(reply);
        return value;
    }
};

// The connection to the X server and libxcb's calls; nothing off X11.
std::pair<xcb_connection_t *, const Xcb *> x11Connection() {
    // Not qGuiApp, which casts whatever application there is: a console program has no X11.
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const Xcb *xcb = x11 ? Xcb::get() : nullptr;
    return {xcb ? x11->connection() : nullptr, xcb};
}

} // namespace

quint32 startupTime(const QByteArray &startupId) {
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

QByteArray startupRemoveMessage(const QByteArray &startupId) {
    QByteArray quoted;
    for (const char c : startupId) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

void completeStartup(QWindow *window, const QByteArray &startupId) {
    const auto [connection, xcb] = x11Connection();
    if (!xcb || !window)
        return;
    const xcb_window_t root = xcb->root(connection);
    const auto ours = xcb_window_t(window->winId());

    // The source 1: an application, not a pager.
    if (const quint32 time = startupTime(startupId))
        xcb->askWindowManager(connection, ours, "_NET_ACTIVE_WINDOW", {1, time, 0, 0, 0});

    // The message goes in pieces of 20 bytes, the first of one type and the rest of another, and
    // ends with a null byte.
    const QByteArray message = startupRemoveMessage(startupId) + '\0';
    const xcb_atom_t begin = xcb->atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = xcb->atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = ours;
        event.type = offset == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + offset,
                    size_t(std::min<qsizetype>(20, message.size() - offset)));
        xcb->sendEvent(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
    }
    xcb->flush(connection);
}

void requestAttention(QWindow *window) {
    const auto [connection, xcb] = x11Connection();
    if (!xcb || !window)
        return;
    // Not QWindow::alert, which sends the same request: Qt listens on the root window too, takes
    // its own request for the focus there for the focus given, whatever the window manager makes
    // of it, and withdraws the attention at once.
    // Add that one state; the source 1: an application, not a pager.
    const xcb_atom_t attention = xcb->atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    xcb->askWindowManager(connection, xcb_window_t(window->winId()), "_NET_WM_STATE", {1, attention, 0, 1, 0});
    xcb->flush(connection);
}

QByteArray startupIdForLaunch(QWindow *window, const QByteArray &program) {
    const auto [connection, xcb] = x11Connection();
    if (!xcb || !window)
        return {};
    // Qt keeps the time of the user's last press or key on the window itself, or on a window of
    // its own that the window names when the window manager asks for that.
    const auto ours = xcb_window_t(window->winId());
    const xcb_window_t timeWindow =
        xcb->cardinal(connection, ours, "_NET_WM_USER_TIME_WINDOW", XCB_ATOM_WINDOW).value_or(ours);
    const std::optional<quint32> time = xcb->cardinal(connection, timeWindow, "_NET_WM_USER_TIME", XCB_ATOM_CARDINAL);
    if (!time || *time == 0)
        return {};
    static int launches = 0;
    return QByteArray(identity::executableName) + '-' + QByteArray::number(QCoreApplication::applicationPid()) + '-' +
           program + '-' + QByteArray::number(launches++) + "_TIME" + QByteArray::number(*time);
}

} // namespace quillora::x11
