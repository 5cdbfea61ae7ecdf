/*
 * Decides whether the display is large by asking the X server, with libX11 and libXrandr loaded at
 * run time so that neither has to be present for the program to start. detectLargeResolution opens
 * its own connection, tries RandR for the primary monitor and falls back to the size of the whole
 * X screen. A width of 0 means "unknown" throughout and leads to the next choice. If X11 or the
 * display is unavailable, the answer is false.
 */
#include "native/DisplayMode.h"

#include <dlfcn.h>

#include <algorithm>

namespace kelbro::native {

namespace {

// The leading members of Xrandr.h's records, as far as they are read here
// (the X11 ABI: XIDs and times are unsigned long).
using XID = unsigned long;
// These records are only reached through pointers returned by libXrandr, never created or copied
// here, so leaving out trailing members is harmless. The order and types of the members listed fix
// the offsets and must not change.
struct ScreenResources {
    unsigned long timestamp;
    unsigned long configTimestamp;
    int ncrtc;
    XID* crtcs;
    int noutput;
    XID* outputs;
};
struct OutputInfo {
    unsigned long timestamp;
    XID crtc;
};
struct CrtcInfo {
    unsigned long timestamp;
    int x, y;
    unsigned int width, height;
    XID mode;
};

// A library loaded for good: libXrandr hooks the display's close, so it
// stays loaded past XCloseDisplay, and neither is worth unloading.
struct Library {
    explicit Library(const char* name) : handle(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {}
    template <typename F> F get(const char* symbol) const {
        // A missing library gives null for each symbol, so a caller's single check of its
        // functions covers that case too. The test is needed because glibc takes a null handle as
        // a request to search the global scope.
        return handle ? reinterpret_cast<F>(dlsym(handle, symbol)) : nullptr;
    }
    void* handle;
};

struct Size {
    unsigned int width = 0, height = 0;
};

// The primary display's mode through RandR; a zero size when it cannot tell.
Size randrPrimarySize(void* display, XID root) {
    const Library randr("libXrandr.so.2");
    const auto getResources = randr.get<ScreenResources* (*)(void*, XID)>("XRRGetScreenResourcesCurrent");
    const auto freeResources = randr.get<void (*)(ScreenResources*)>("XRRFreeScreenResources");
    const auto getPrimary = randr.get<XID (*)(void*, XID)>("XRRGetOutputPrimary");
    const auto getOutput = randr.get<OutputInfo* (*)(void*, ScreenResources*, XID)>("XRRGetOutputInfo");
    const auto freeOutput = randr.get<void (*)(OutputInfo*)>("XRRFreeOutputInfo");
    const auto getCrtc = randr.get<CrtcInfo* (*)(void*, ScreenResources*, XID)>("XRRGetCrtcInfo");
    const auto freeCrtc = randr.get<void (*)(CrtcInfo*)>("XRRFreeCrtcInfo");
    // Checked before anything is requested, so this early return has nothing to free.
    if (!getResources || !freeResources || !getPrimary || !getOutput || !freeOutput || !getCrtc || !freeCrtc) return {};

    ScreenResources* resources = getResources(display, root);
    if (!resources) return {};
    // Stays 0 when no primary output is set or that output is off; no listed CRTC has the id 0, so
    // chosen then stays empty.
    XID primaryCrtc = 0;
    if (const XID primary = getPrimary(display, root)) {
        if (OutputInfo* output = getOutput(display, resources, primary)) {
            primaryCrtc = output->crtc;
            freeOutput(output);
        }
    }
    // Three candidates in falling preference: the primary's CRTC, the first active one at the
    // desktop's origin, and the first active one anywhere.
    Size chosen, origin, first;
    for (int i = 0; i < resources->ncrtc; ++i) {
        CrtcInfo* crtc = getCrtc(display, resources, resources->crtcs[i]);
        if (!crtc) continue;
        const Size size{crtc->width, crtc->height};
        // A CRTC without a mode is switched off. Take 1920 x 1080 at (0, 0) and 2560 x 1440 at
        // (1920, 0): with the second as primary the result is 2560 x 1440, with no primary it is
        // 1920 x 1080.
        if (crtc->mode != 0 && size.width > 0) {
            if (resources->crtcs[i] == primaryCrtc) chosen = size;
            if (crtc->x == 0 && crtc->y == 0 && origin.width == 0) origin = size;
            if (first.width == 0) first = size;
        }
        freeCrtc(crtc);
    }
    freeResources(resources);
    return chosen.width ? chosen : origin.width ? origin : first;
}

} // namespace

bool detectLargeResolution() {
    const Library x11("libX11.so.6");
    const auto openDisplay = x11.get<void* (*)(const char*)>("XOpenDisplay");
    const auto closeDisplay = x11.get<int (*)(void*)>("XCloseDisplay");
    const auto rootWindow = x11.get<XID (*)(void*)>("XDefaultRootWindow");
    const auto defaultScreen = x11.get<int (*)(void*)>("XDefaultScreen");
    const auto displayWidth = x11.get<int (*)(void*, int)>("XDisplayWidth");
    const auto displayHeight = x11.get<int (*)(void*, int)>("XDisplayHeight");
    if (!openDisplay || !closeDisplay || !rootWindow || !defaultScreen || !displayWidth || !displayHeight) return false;

    // A null name makes Xlib use the DISPLAY environment variable.
    void* display = openDisplay(nullptr);
    if (!display) return false;
    Size size = randrPrimarySize(display, rootWindow(display));
    if (size.width == 0) {
        const int screen = defaultScreen(display);
        // Negative values are raised to 0 first, since converting them to unsigned would give a
        // huge size.
        size = {unsigned(std::max(0, displayWidth(display, screen))),
                unsigned(std::max(0, displayHeight(display, screen)))};
    }
    closeDisplay(display);
    // The longer side counts, so rotation does not matter: 1440 x 2560 is large, 1920 x 1080 is
    // not, and exactly 2000 is not.
    return std::max(size.width, size.height) > 2000;
}

} // namespace kelbro::native
