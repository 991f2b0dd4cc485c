#include "app/platform/WindowSystem.h"

#include "gtk-shell-dialog-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>
#include <utility>

// Qt 6.4's Wayland plugin activates a window only with a token from the environment or while the
// program has the focus, its alert() does nothing, and it marks no dialog as one; the program speaks
// xdg-activation and gtk_shell1 itself, on Qt's connection to the compositor but with an event queue
// of its own, so that Qt's events stay Qt's. Under X11 Qt does what is needed.

namespace {

// The compositor's interfaces that the program uses, each null where it has none.
struct Globals
{
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    xdg_activation_v1* activation = nullptr;
    gtk_shell1* gtkShell = nullptr;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && !globals->activation)
        globals->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    else if (std::strcmp(interface, gtk_shell1_interface.name) == 0 && !globals->gtkShell)
        globals->gtkShell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

// Bound once, on the first use.
Globals& globals(wl_display* display)
{
    static Globals bound;
    static bool asked = false;
    if (asked) {
        // Events nobody listens to (a surface's configure) are dropped as they come.
        wl_display_dispatch_queue_pending(bound.display, bound.queue);
        return bound;
    }
    asked = true;
    bound.display = display;
    bound.queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), bound.queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &kRegistryListener, &bound);
    wl_display_roundtrip_queue(display, bound.queue);
    wl_registry_destroy(registry);
    return bound;
}

// Qt's connection and the window's surface, where the window is on Wayland and shown.
bool waylandSurface(QWidget& window, wl_display** display, wl_surface** surface)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QWindow* handle = window.windowHandle();
    if (!native || !handle)
        return false;
    *display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    *surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", handle));
    return *display && *surface;
}

struct Request
{
    xdg_activation_v1* manager;
    wl_surface* surface;
    bool done = false;
};

void onToken(void* data, xdg_activation_token_v1* token, const char* text)
{
    auto* request = static_cast<Request*>(data);
    // The token names no input event of the user's: the compositor may not give the window the
    // focus, and marks it as asking for attention instead.
    xdg_activation_v1_activate(request->manager, text, request->surface);
    xdg_activation_token_v1_destroy(token);
    request->done = true;
}

const xdg_activation_token_v1_listener kTokenListener = {onToken};

bool askWayland(wl_display* display, wl_surface* surface)
{
    Globals& g = globals(display);
    if (!g.activation)
        return false;
    Request request{g.activation, surface};
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(g.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &request);
    xdg_activation_token_v1_set_surface(token, surface);
    const QByteArray appId = QGuiApplication::desktopFileName().toUtf8();
    if (!appId.isEmpty())
        xdg_activation_token_v1_set_app_id(token, appId.constData());
    xdg_activation_token_v1_commit(token);
    // The token comes back within a round trip.
    wl_display_roundtrip_queue(g.display, g.queue);
    if (!request.done) {
        xdg_activation_token_v1_destroy(token);
        return false;
    }
    wl_display_flush(g.display);
    return true;
}

} // namespace

void askForAttention(QWidget& window)
{
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    if (waylandSurface(window, &display, &surface))
        askWayland(display, surface);
    else
        QApplication::alert(&window);
}

void declareModalDialog(QWidget& dialog)
{
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    if (!waylandSurface(dialog, &display, &surface))
        return;
    Globals& g = globals(display);
    if (!g.gtkShell)
        return;
    // A surface has one GTK part, for as long as it lives: a second would be an error. A dialog shown
    // again after it was hidden has a new surface.
    static QList<std::pair<QPointer<QWidget>, wl_surface*>> declared;
    declared.removeIf([](const auto& d) { return d.first.isNull(); });
    const std::pair<QPointer<QWidget>, wl_surface*> entry{&dialog, surface};
    if (declared.contains(entry))
        return;
    declared << entry;
    gtk_surface1* gtk = gtk_shell1_get_gtk_surface(g.gtkShell, surface);
    gtk_surface1_set_modal(gtk);
    wl_display_flush(g.display);
}
