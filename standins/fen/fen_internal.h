// What the kit's entry points share: the window object behind the handle,
// the native side (X11 or off-screen) and the test trace.
#pragma once

#include <EGL/egl.h>

struct _XDisplay;

// The native window handle that the kit hands out: an X11 window when a
// display could be opened, else the size of an off-screen pbuffer.
struct FenWindow {
    _XDisplay* x11 = nullptr; // null when off-screen
    unsigned long xid = 0;    // the X window, 0 when off-screen
    unsigned long colormap = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Opens the X display of the environment when there is one and returns the
// EGL display on it, else the off-screen (surfaceless) EGL display.
// EGL_NO_DISPLAY after a line on standard error.
EGLDisplay fenOpenDisplay(FenWindow* window);

// The window surface of window (creating its X window) or an off-screen
// pbuffer of its size. EGL_NO_SURFACE after a line on standard error.
EGLSurface fenCreateSurface(EGLDisplay display, EGLConfig config, FenWindow* window,
                            const EGLint* surfaceAttribs);

// Maps the X window; nothing to do off-screen.
void fenMapWindow(FenWindow* window);

// Destroys the X window and closes the display (after EGL let go of them).
void fenCloseWindow(FenWindow* window);

// Turns the asked size into the window size: 0 or less means 640 x 480;
// false after a line on standard error when it exceeds the maximum.
bool fenResolveSize(int* width, int* height, int maxWidth, int maxHeight);

// Prints one failed set-up step with the pending EGL error.
void fenReportEglFailure(const char* what);

// Test trace: when FEN_STANDIN_TRACE names a file, each kit call appends one
// line to it.
bool fenTracing();
void fenTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
