// OpenGL ES set-up: the window and context through the window kit, and
// shader programs compiled and linked from source files, with their logs.
#include "fens_gl_setup.h"
#include "fens_files.h"

#include <fen.h>

#include <cstdio>
#include <cstdlib>

// Both stay 0 until the program sets them. After FENS_Func_SetupEGL they hold the size the kit
// reports.
int FENS_WindowWidth = 0;
int FENS_WindowHeight = 0;

namespace {

using InfoLogLength = void (*)(GLuint, GLenum, GLint*);
using InfoLog = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);

// The object's info log in a new zero-terminated buffer, or null when the
// buffer cannot be had.
char* infoLog(GLuint object, InfoLogLength getLength, InfoLog getLog) {
    // The reported log length includes the closing zero. A negative value is treated as 0.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length < 0)
        length = 0;
    // calloc zeroes one byte beyond length, so the buffer is terminated even when the log is empty
    // and getLog writes nothing.
    char* log = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
    if (log != nullptr)
        getLog(object, length, nullptr, log);
    return log;
}

} // namespace

int FENS_Func_SetupEGL(FENS_EglState* state) {
    // Clearing all eight words means a failed set-up leaves no earlier handles in the record.
    for (void*& word : state->word)
        word = nullptr;
    // Asks for 8 bits per colour channel, a 24-bit depth buffer and window surfaces, leaving
    // stencil and multisampling to EGL.
    const EGLint configAttribs[] = {EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_STENCIL_SIZE,
                                    EGL_DONT_CARE,
                                    EGL_SAMPLE_BUFFERS,
                                    EGL_DONT_CARE,
                                    EGL_SAMPLES,
                                    EGL_DONT_CARE,
                                    EGL_SURFACE_TYPE,
                                    EGL_WINDOW_BIT,
                                    EGL_NONE};
    // Requests an OpenGL ES 2 context.
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // The kit fills state->word. Any result other than 1 counts as failure.
    if (fenSetupEGL(100, 100, FENS_WindowWidth, FENS_WindowHeight, configAttribs, nullptr,
                    contextAttribs, state->word) != 1)
        return 0;
    // Replaces the requested size with the size of the window the kit actually opened. The unused
    // outputs are passed as null.
    fenGetWindowInfo(state->word[FEN_WINDOW_WORD], nullptr, nullptr, &FENS_WindowWidth,
                     &FENS_WindowHeight, nullptr, nullptr);
    return 1;
}

int FENS_Func_CompileShaderFile(const char* path, GLuint shader) {
    char* source = nullptr;
    int32_t length = 0;
    // FENS_Func_BufferFile already prints a message when the file cannot be opened.
    if (!FENS_Func_BufferFile(path, &source, &length))
        return 0;
    const GLchar* sources[] = {source};
    // Passing the length means GL reads exactly the file's bytes rather than stopping at the first
    // zero.
    const GLint lengths[] = {length};
    glShaderSource(shader, 1, sources, lengths);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // glShaderSource has copied the source, so the buffer can be freed before the status is
    // checked.
    std::free(source);
    if (compiled)
        return 1;
    char* log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    // When no log buffer can be allocated, the failure is returned without a message.
    if (log != nullptr) {
        std::printf("Failed to compile shader\n");
        std::printf("LOG: %s", log);
        std::free(log);
    }
    return 0;
}

GLuint FENS_Func_AttachShaderFiles(const char* vertexPath, const char* fragmentPath,
                                   GLuint program) {
    const struct {
        GLenum type;
        const char* path;
    } stages[] = {{GL_VERTEX_SHADER, vertexPath}, {GL_FRAGMENT_SHADER, fragmentPath}};
    // The vertex stage comes first: if it fails, 0 is returned before any fragment shader is
    // created.
    for (const auto& stage : stages) {
        const GLuint shader = glCreateShader(stage.type);
        if (!FENS_Func_CompileShaderFile(stage.path, shader))
            return 0;
        glAttachShader(program, shader);
    }
    // The link happens only after both stages compiled and were attached.
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    char* log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
    if (log == nullptr)
        return 0;
    // No newline is printed here, so the log follows on the same line.
    std::printf("Failed to link program object.");
    std::printf("LOG: %s", log);
    std::free(log);
    return 0;
}

GLuint FENS_Func_MakeProgramFromFiles(const char* vertexPath, const char* fragmentPath) {
    // The new program's name goes straight to FENS_Func_AttachShaderFiles, which returns it only
    // when the link succeeds.
    return FENS_Func_AttachShaderFiles(vertexPath, fragmentPath, glCreateProgram());
}
