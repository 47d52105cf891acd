// The kit's five entry points: set-up of window, surface and context, window
// information, showing, presenting and tear-down.
#include "fen.h"
#include "fen_internal.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the kit keeps in the caller's record, by word.
enum RecordWord { DisplayWord = 0, ConfigWord = 1, SurfaceWord = 3, ContextWord = 4 };
// The caller passes record[FEN_WINDOW_WORD] back as the handle of fenGetWindowInfo and
// fenShowWindow, so the window pointer must sit at this index.
static_assert(FEN_WINDOW_WORD == 2, "the window handle is the third word");

// The five objects a set-up owns. They are held together here and spread into the caller's record
// only after the whole set-up has succeeded.
struct Kit {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    FenWindow* window = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

// Rebuilds the kit from a record filled by toRecord. The EGL handles are opaque pointers, so they
// are copied as they are.
Kit fromRecord(void** record) {
    Kit kit;
    kit.display = record[DisplayWord];
    kit.config = record[ConfigWord];
    kit.window = static_cast<FenWindow*>(record[FEN_WINDOW_WORD]);
    kit.surface = record[SurfaceWord];
    kit.context = record[ContextWord];
    return kit;
}

// Clears every record word first, so the words the kit does not use are null, and then writes the
// five handles at their fixed indices.
void toRecord(const Kit& kit, void** record) {
    for (int i = 0; i < FEN_RECORD_WORDS; ++i)
        record[i] = nullptr;
    record[DisplayWord] = kit.display;
    record[ConfigWord] = kit.config;
    record[FEN_WINDOW_WORD] = kit.window;
    record[SurfaceWord] = kit.surface;
    record[ContextWord] = kit.context;
}

// Releases in dependency order. It unbinds the context before destroying the context and surface,
// terminates the display, and only then closes the X window and display that EGL was using. It
// works on a half-built kit because each step checks its handle.
void teardown(Kit& kit) {
    if (kit.display != EGL_NO_DISPLAY) {
        // A context that is still current would not be freed at once by eglDestroyContext, so it
        // is made not current first.
        eglMakeCurrent(kit.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (kit.context != EGL_NO_CONTEXT)
            eglDestroyContext(kit.display, kit.context);
        if (kit.surface != EGL_NO_SURFACE)
            eglDestroySurface(kit.display, kit.surface);
        eglTerminate(kit.display);
        eglReleaseThread();
    }
    // The window exists from the start of fenSetupEGL even when opening the display failed, and it
    // may hold an open X display.
    if (kit.window != nullptr) {
        fenCloseWindow(kit.window);
        delete kit.window;
    }
    // Resetting the kit makes a second teardown a no-op. fenFinishEGL relies on this when it
    // writes the emptied kit back.
    kit = Kit{};
}

// The caller's config attributes, asking for an OpenGL ES 2.0 renderable
// config and, off-screen, for a pbuffer instead of a window.
std::vector<EGLint> configFor(const EGLint* asked, bool offScreen) {
    // The caller's list is copied pair by pair. Off-screen, a pair's EGL_SURFACE_TYPE value is
    // replaced by EGL_PBUFFER_BIT, so a window-only request can still match a pbuffer config.
    std::vector<EGLint> attribs;
    bool renderable = false, surfaceType = false;
    for (const EGLint* a = asked; a != nullptr && a[0] != EGL_NONE; a += 2) {
        renderable = renderable || a[0] == EGL_RENDERABLE_TYPE;
        surfaceType = surfaceType || a[0] == EGL_SURFACE_TYPE;
        const bool surface = a[0] == EGL_SURFACE_TYPE && offScreen;
        attribs.insert(attribs.end(), {a[0], surface ? EGL_PBUFFER_BIT : a[1]});
    }
    // Example: a null list on screen gives {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE}.
    // Off-screen, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT is also added before EGL_NONE.
    if (!renderable)
        attribs.insert(attribs.end(), {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT});
    if (!surfaceType && offScreen)
        attribs.insert(attribs.end(), {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT});
    attribs.push_back(EGL_NONE);
    return attribs;
}

// Each step needs the one before it. It returns false at the first failure and leaves whatever it
// built in the kit, for the caller's teardown.
bool setup(Kit& kit, const EGLint* configAttribs, const EGLint* surfaceAttribs,
           const EGLint* contextAttribs) {
    kit.display = fenOpenDisplay(kit.window);
    if (kit.display == EGL_NO_DISPLAY)
        return false;
    if (!eglInitialize(kit.display, nullptr, nullptr)) {
        fenReportEglFailure("EGL did not initialise");
        // Forgetting the display makes teardown skip eglTerminate and eglReleaseThread for a
        // display that never initialised.
        kit.display = EGL_NO_DISPLAY;
        return false;
    }
    // fenOpenDisplay has just set x11, and a null value means the off-screen pbuffer path.
    const std::vector<EGLint> wanted = configFor(configAttribs, kit.window->x11 == nullptr);
    EGLint found = 0;
    // Only the first matching config is taken. A successful call that finds no match also counts
    // as a failure.
    if (!eglChooseConfig(kit.display, wanted.data(), &kit.config, 1, &found) || found < 1) {
        fenReportEglFailure("no EGL config matches the attributes");
        return false;
    }
    EGLint maxWidth = 0, maxHeight = 0;
    // The pbuffer limits bound the size on both paths. A failed query leaves a bound at 0, and
    // then fenResolveSize refuses every size.
    eglGetConfigAttrib(kit.display, kit.config, EGL_MAX_PBUFFER_WIDTH, &maxWidth);
    eglGetConfigAttrib(kit.display, kit.config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight);
    // The size must be resolved before fenCreateSurface, because the X window and the pbuffer are
    // both created with window->width and window->height.
    if (!fenResolveSize(&kit.window->width, &kit.window->height, maxWidth, maxHeight))
        return false;
    kit.surface = fenCreateSurface(kit.display, kit.config, kit.window, surfaceAttribs);
    if (kit.surface == EGL_NO_SURFACE)
        return false;
    // The bound API decides what kind of context eglCreateContext makes, so OpenGL ES is bound
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    kit.context = eglCreateContext(kit.display, kit.config, EGL_NO_CONTEXT, contextAttribs);
    if (kit.context == EGL_NO_CONTEXT) {
        fenReportEglFailure("cannot create the context");
        return false;
    }
    if (!eglMakeCurrent(kit.display, kit.surface, kit.surface, kit.context)) {
        fenReportEglFailure("cannot make the context current");
        return false;
    }
    return true;
}

// Formats the attribute list for the trace. Example: {EGL_RED_SIZE, 8, EGL_NONE} gives "0x3024:8",
// a null list gives "null" and an empty list gives "".
std::string attribText(const EGLint* attribs) {
    if (attribs == nullptr)
        return "null";
    std::string text;
    for (const EGLint* a = attribs; a[0] != EGL_NONE; a += 2) {
        char pair[32];
        std::snprintf(pair, sizeof pair, "%s0x%04x:%d", text.empty() ? "" : ",", a[0], a[1]);
        text += pair;
    }
    return text;
}

} // namespace

void fenReportEglFailure(const char* what) {
    std::fprintf(stderr, "fenSetupEGL: %s (EGL error 0x%04x)\n", what, eglGetError());
}

// The maximum applies after the defaults. Example: width 0 and height 0 with a maximum of 4096 x
// 4096 become 640 x 480 and pass. A width of 5000 fails, and the error line is printed.
bool fenResolveSize(int* width, int* height, int maxWidth, int maxHeight) {
    if (*width <= 0)
        *width = 640;
    if (*height <= 0)
        *height = 480;
    if (*width <= maxWidth && *height <= maxHeight)
        return true;
    std::fprintf(stderr,
                 "fenSetupEGL: a window of %d x %d pixels exceeds the largest surface, %d x %d\n",
                 *width, *height, maxWidth, maxHeight);
    return false;
}

extern "C" int fenSetupEGL(int x, int y, int width, int height, const EGLint* configAttribs,
                           const EGLint* surfaceAttribs, const EGLint* contextAttribs,
                           void** record) {
    // The window is allocated before anything else because fenOpenDisplay stores the X display in
    // it. From this point teardown owns it.
    Kit kit;
    kit.window = new FenWindow;
    kit.window->x = x;
    kit.window->y = y;
    kit.window->width = width;
    kit.window->height = height;
    const bool ok = setup(kit, configAttribs, surfaceAttribs, contextAttribs);
    // The trace runs before teardown because it reads kit.window, which teardown deletes. It also
    // reports the size after fenResolveSize has adjusted it.
    if (fenTracing()) {
        fenTrace("fenSetupEGL x=%d y=%d width=%d height=%d config=%s surface=%s context=%s -> %d "
                 "%s %dx%d",
                 x, y, width, height, attribText(configAttribs).c_str(),
                 attribText(surfaceAttribs).c_str(), attribText(contextAttribs).c_str(), ok ? 1 : 0,
                 kit.window->x11 != nullptr ? "x11" : "offscreen", kit.window->width,
                 kit.window->height);
    }
    // On failure the caller's record is left untouched and every partly created object is released
    // here.
    if (!ok) {
        teardown(kit);
        return 0;
    }
    toRecord(kit, record);
    return 1;
}

extern "C" int fenGetWindowInfo(void* handle, int* x, int* y, int* width, int* height,
                                void* /*reserved1*/, void* /*reserved2*/) {
    const FenWindow* window = static_cast<const FenWindow*>(handle);
    if (window == nullptr)
        return 0;
    // Each output pointer may be null, and a null pointer only skips that value.
    for (auto [to, from] : {std::pair{x, window->x},
                            {y, window->y},
                            {width, window->width},
                            {height, window->height}}) {
        if (to != nullptr)
            *to = from;
    }
    fenTrace("fenGetWindowInfo %dx%d", window->width, window->height);
    return 1;
}

extern "C" int fenShowWindow(void* handle) {
    FenWindow* window = static_cast<FenWindow*>(handle);
    if (window == nullptr)
        return 0;
    fenMapWindow(window);
    fenTrace("fenShowWindow");
    return 1;
}

extern "C" int fenSwapEGL(void** record) {
    // The record must come from a successful fenSetupEGL. The swap presents the surface that was
    // made current there.
    const Kit kit = fromRecord(record);
    const EGLBoolean swapped = eglSwapBuffers(kit.display, kit.surface);
    fenTrace("fenSwapEGL");
    return swapped ? 1 : 0;
}

extern "C" int fenFinishEGL(void** record) {
    // The emptied kit is written back, so the record ends with null handles, and a repeated
    // fenFinishEGL tears down nothing.
    Kit kit = fromRecord(record);
    teardown(kit);
    toRecord(kit, record);
    fenTrace("fenFinishEGL");
    return 1;
}
