// Asks the compositor for an xdg-activation token, as a dock or a menu does before it starts a
// program, and prints it: the end-to-end run hands it to a second start. No surface and no input
// serial go with the request; a compositor may then grant a token that activates nothing, which is
// for the run to find out.
// Usage: activation_token [APP_ID]   (WAYLAND_DISPLAY names the compositor)

#include "xdg-activation-v1-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct xdg_activation_v1 *activation;
static char token[512];
static int done;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void globalRemove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {global, globalRemove};

static void tokenDone(void *data, struct xdg_activation_token_v1 *request, const char *granted) {
    (void)data;
    (void)request;
    snprintf(token, sizeof token, "%s", granted);
    done = 1;
}

static const struct xdg_activation_token_v1_listener tokenListener = {tokenDone};

int main(int argc, char **argv) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "activation_token: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (!activation) {
        fprintf(stderr, "activation_token: the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    struct xdg_activation_token_v1 *request = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, NULL);
    if (argc > 1)
        xdg_activation_token_v1_set_app_id(request, argv[1]);
    xdg_activation_token_v1_commit(request);
    while (!done && wl_display_dispatch(display) != -1) {
    }
    if (!done) {
        fprintf(stderr, "activation_token: the compositor sent no token\n");
        return 1;
    }
    puts(token);
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
