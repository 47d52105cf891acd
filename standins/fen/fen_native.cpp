// The native side of the kit: an X11 window with an EGL window surface when
// a display can be opened, else an off-screen pbuffer on Mesa's surfaceless
// platform, so the same program runs with and without a display.
#include "fen_internal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Querying EGL_NO_DISPLAY returns the client extension string. A hit counts only as a whole
// space-separated name. Example: with "EGL_EXT_platform_base EGL_EXT_platform_x11", searching for
// "EGL_EXT_platform" finds "_" after the first hit and nothing after that, so the result is false.
bool hasClientExtension(const char* name) {
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (list == nullptr)
        return false;
    const std::size_t length = std::strlen(name);
    // Each search resumes one character past the last hit, so a partial match does not hide a
    // whole name later in the list.
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name)) {
        const bool starts = p == list || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// Builds the X window on the visual that the EGL config reports, so eglCreateWindowSurface accepts
// it. It returns 0 on failure, and fenCreateSurface checks for that.
unsigned long createXWindow(Display* x11, EGLDisplay display, EGLConfig config, FenWindow* window) {
    EGLint visualId = 0;
    eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visualId);
    XVisualInfo pattern{};
    pattern.visualid = static_cast<VisualID>(visualId);
    int found = 0;
    XVisualInfo* visual = XGetVisualInfo(x11, VisualIDMask, &pattern, &found);
    if (visual == nullptr) {
        std::fprintf(stderr, "fenSetupEGL: the X display has no visual 0x%x for the EGL config\n",
                     visualId);
        return 0;
    }
    const Window root = RootWindow(x11, visual->screen);
    XSetWindowAttributes attributes{};
    // A window whose visual may differ from the root's needs its own colormap. It is kept in
    // window->colormap so fenCloseWindow can free it.
    attributes.colormap = XCreateColormap(x11, root, visual->visual, AllocNone);
    attributes.event_mask = StructureNotifyMask | ExposureMask;
    // The zero-initialised attributes give a border pixel of 0. The size has already been resolved
    // by fenResolveSize.
    const Window xid =
        XCreateWindow(x11, root, window->x, window->y, static_cast<unsigned>(window->width),
                      static_cast<unsigned>(window->height), 0, visual->depth, InputOutput,
                      visual->visual, CWBorderPixel | CWColormap | CWEventMask, &attributes);
    // The visual info is freed only after its depth and visual have been passed to XCreateWindow.
    XFree(visual);
    window->colormap = attributes.colormap;
    XStoreName(x11, xid, "FEN");
    // XSync makes the window exist on the server before EGL creates a surface for it.
    XSync(x11, False);
    return xid;
}

} // namespace

EGLDisplay fenOpenDisplay(FenWindow* window) {
    // XOpenDisplay(nullptr) uses the DISPLAY environment variable. Whatever it returns is kept, so
    // fenCloseWindow can close a display even when EGL later fails on it.
    window->x11 = XOpenDisplay(nullptr);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (window->x11 != nullptr) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, window->x11, nullptr);
    } else if (hasClientExtension("EGL_MESA_platform_surfaceless")) {
        display =
            eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    } else {
        std::fprintf(stderr, "fenSetupEGL: no X display and no off-screen EGL platform\n");
        return EGL_NO_DISPLAY;
    }
    if (display == EGL_NO_DISPLAY)
        fenReportEglFailure("no EGL display");
    return display;
}

EGLSurface fenCreateSurface(EGLDisplay display, EGLConfig config, FenWindow* window,
                            const EGLint* surfaceAttribs) {
    if (window->x11 != nullptr) {
        window->xid = createXWindow(window->x11, display, config, window);
        if (window->xid == 0)
            return EGL_NO_SURFACE;
        EGLSurface surface = eglCreateWindowSurface(display, config, window->xid, surfaceAttribs);
        if (surface == EGL_NO_SURFACE)
            fenReportEglFailure("cannot create the window surface");
        return surface;
    }
    // Off-screen, the caller's EGL_WIDTH and EGL_HEIGHT are dropped and the resolved size is
    // appended. Example: {EGL_WIDTH, 10, EGL_NONE} with a resolved size of 640 x 480 becomes
    // {EGL_WIDTH, 640, EGL_HEIGHT, 480, EGL_NONE}.
    std::vector<EGLint> attribs;
    for (const EGLint* a = surfaceAttribs; a != nullptr && a[0] != EGL_NONE; a += 2) {
        if (a[0] != EGL_WIDTH && a[0] != EGL_HEIGHT)
            attribs.insert(attribs.end(), {a[0], a[1]});
    }
    attribs.insert(attribs.end(), {EGL_WIDTH, window->width, EGL_HEIGHT, window->height, EGL_NONE});
    EGLSurface surface = eglCreatePbufferSurface(display, config, attribs.data());
    if (surface == EGL_NO_SURFACE)
        fenReportEglFailure("cannot create the off-screen surface");
    return surface;
}

void fenMapWindow(FenWindow* window) {
    if (window->x11 == nullptr)
        return;
    // Without XSync the map request could stay in Xlib's buffer.
    XMapWindow(window->x11, window->xid);
    XSync(window->x11, False);
}

// Runs after teardown has released the EGL objects. It clears the fields, so a second call returns
// at once.
void fenCloseWindow(FenWindow* window) {
    if (window->x11 == nullptr)
        return;
    if (window->xid != 0)
        XDestroyWindow(window->x11, window->xid);
    if (window->colormap != 0)
        XFreeColormap(window->x11, window->colormap);
    XCloseDisplay(window->x11);
    window->x11 = nullptr;
    window->xid = 0;
    window->colormap = 0;
}
