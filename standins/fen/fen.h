/* The window kit: opens a native window with an OpenGL ES context on it. */
#ifndef FEN_H
#define FEN_H

#include <EGL/egl.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FEN_API __attribute__((visibility("default")))

/* The caller's record is eight pointer-sized words, zeroed before set-up;
 * word FEN_WINDOW_WORD holds the native window handle afterwards, the others
 * belong to the kit. */
enum { FEN_RECORD_WORDS = 8, FEN_WINDOW_WORD = 2 };

/* Opens a window at (x, y) of width x height pixels (0 or less: 640 x 480),
 * with an EGL surface from the first config matching configAttribs (and
 * surfaceAttribs, may be null) and a context from contextAttribs made current
 * on the calling thread. Returns 1, or 0 after one line on standard error. */
FEN_API int fenSetupEGL(int x, int y, int width, int height, const EGLint* configAttribs,
                        const EGLint* surfaceAttribs, const EGLint* contextAttribs, void** record);

/* Writes the window's position and size into the addressed ints that are not
 * null; the last two arguments are reserved and must be null. Returns 1, or
 * 0 for a null window. */
FEN_API int fenGetWindowInfo(void* window, int* x, int* y, int* width, int* height, void* reserved1,
                             void* reserved2);

/* Makes the window visible. Returns 1, or 0 for a null window. */
FEN_API int fenShowWindow(void* window);

/* Presents the frame just drawn. Returns 1, or 0 when EGL refuses. */
FEN_API int fenSwapEGL(void** record);

/* Tears down what fenSetupEGL set up and zeroes the record. Returns 1. */
FEN_API int fenFinishEGL(void** record);

#ifdef __cplusplus
}
#endif

#endif
