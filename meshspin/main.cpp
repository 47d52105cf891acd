// meshspin: draws a triangle mesh read from text files, turning it 5 degrees
// a frame about the vertical axis, and can save each frame as a BMP file.
#include "fen_sample_common.h"

#include <fen.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int frames = 1;
int saveFlag = 0;
float angle = 0.0f;
float viewMatrix[16], projectionMatrix[16], mvpMatrix[16];
GLuint program = 0;
GLint mvpLocation = -1;
float* positions = nullptr;
uint64_t positionCount = 0;
float* binormals = nullptr;
uint64_t binormalCount = 0;
uint16_t* indices = nullptr;
uint64_t indexCount = 0;
FENS_EglState eglState;
int saveFailed = 0;

// A base-10 number as atoi reads it, clamped to the range of int.
int argumentNumber(const char* text) {
    const long value = std::strtol(text, nullptr, 10);
    return value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : static_cast<int>(value));
}

void readCommandLine(int argc, char** argv) {
    if (argc == 2 || argc == 4 || argc == 5)
        frames = argumentNumber(argv[1]);
    if (argc == 4 || argc == 5) {
        FENS_WindowWidth = argumentNumber(argv[2]);
        FENS_WindowHeight = argumentNumber(argv[3]);
    }
    if (argc == 5)
        saveFlag = argumentNumber(argv[4]);
}

// "./" followed by name, in a buffer of 256 bytes.
struct ResourcePath {
    char text[256];
    explicit ResourcePath(const char* name) {
        FENS_Func_GetResourceDir(text);
        std::strncat(text, name, sizeof text - std::strlen(text) - 1);
    }
};

// The mesh must lie within its arrays: whole position triplets, a binormal
// for every position, indices below the vertex count.
int meshIsConsistent() {
    if (positionCount % 3 != 0) {
        std::printf("Error : the position data holds %" PRIu64 " floats, not a multiple of 3\n",
                    positionCount);
        return 0;
    }
    if (binormalCount < positionCount) {
        std::printf("Error : the binormal data holds %" PRIu64 " floats, fewer than the %" PRIu64
                    " of the positions\n",
                    binormalCount, positionCount);
        return 0;
    }
    const uint64_t vertices = positionCount / 3;
    for (uint64_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertices) {
            std::printf("Error : the triangle index %u is past the last of the %" PRIu64
                        " vertices\n",
                        static_cast<unsigned>(indices[i]), vertices);
            return 0;
        }
    }
    return 1;
}

// Points each active attribute at its client-side array; 0 for an unknown one.
int setUpAttributes() {
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &active);
    for (GLint index = 0; index < active; ++index) {
        char name[1024];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(index), sizeof name, &length, &size, &type,
                          name);
        const GLint location = glGetAttribLocation(program, name);
        const float* array = nullptr;
        if (std::strcmp(name, "rm_Vertex") == 0)
            array = positions;
        else if (std::strcmp(name, "rm_Binormal") == 0)
            array = binormals;
        else {
            std::printf("Error : the name query from GL is unknown : %s\n", name);
            return 0;
        }
        glVertexAttribPointer(static_cast<GLuint>(location), 3, GL_FLOAT, GL_FALSE, 0, array);
        glEnableVertexAttribArray(static_cast<GLuint>(location));
    }
    return 1;
}

int Init() {
    const ResourcePath vertexShader("VertexShader.vert");
    const ResourcePath fragmentShader("FragmentShader.frag");
    if (!FENS_Func_SetupEGL(&eglState))
        return 0;
    if (!FENS_ReadFloats(ResourcePath("position.txt").text, &positions, &positionCount) ||
        !FENS_ReadFloats(ResourcePath("binormal.txt").text, &binormals, &binormalCount) ||
        !FENS_ReadTriangle(ResourcePath("triangles.txt").text, &indices, &indexCount))
        return 0;
    if (!meshIsConsistent())
        return 0;

    MatrixLoadIdentity(viewMatrix);
    MatrixLoadIdentity(projectionMatrix);
    MatrixLoadIdentity(mvpMatrix);
    const float eye[3] = {-0.5f, -0.5f, 150.0f}, centre[3] = {0.5f, 0.5f, 0.0f};
    const float up[3] = {0.0f, 1.0f, 0.0f};
    MatrixLookAt(eye, centre, up, viewMatrix);
    // The horizontal extent is fixed at 140 units, the vertical one follows
    // the window's aspect ratio.
    const float q =
        static_cast<float>(FENS_WindowHeight) / static_cast<float>(FENS_WindowWidth) * -70.0f;
    MatrixOrtho(projectionMatrix, -70.0f, 70.0f, q, -q, 1.0f, 300.0f);
    MatrixMul4by4(mvpMatrix, projectionMatrix, viewMatrix);

    program = FENS_Func_MakeProgramFromFiles(vertexShader.text, fragmentShader.text);
    if (program == 0)
        return 0;
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "matViewProjection"), 1, GL_FALSE, mvpMatrix);
    glUniform1f(glGetUniformLocation(program, "gamma"), 2.2f);
    if (!setUpAttributes())
        return 0;
    mvpLocation = glGetUniformLocation(program, "matViewProjection");
    glViewport(0, 0, FENS_WindowWidth, FENS_WindowHeight);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    return 1;
}

void Render() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    float keptView[16], rotation[16], translation[16], model[16];
    std::memcpy(keptView, viewMatrix, sizeof keptView);
    MatrixLoadIdentity(rotation);
    MatrixRotate(rotation, angle, 0.0f, 1.0f, 0.0f);
    MatrixLoadIdentity(translation);
    MatrixTranslate(translation, 0.0f, 0.0f, 10.0f);
    // The mesh is first moved 10 units along z, then turned about y.
    MatrixMul4by4(model, rotation, translation);
    MatrixMul4by4(viewMatrix, keptView, model);
    MatrixMul4by4(mvpMatrix, projectionMatrix, viewMatrix);
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvpMatrix);
    std::memcpy(viewMatrix, keptView, sizeof keptView);

    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    angle += 5.0f;
    if (saveFlag != 0 && !FENS_Func_SaveScreen(ResourcePath("meshspin_result.bmp").text))
        saveFailed = 1;
    fenSwapEGL(eglState.word);
}

} // namespace

int main(int argc, char** argv) {
    readCommandLine(argc, argv);
    if (!Init())
        return 1;
    fenShowWindow(eglState.word[FEN_WINDOW_WORD]);
    for (int frame = 0; frame < frames; ++frame)
        Render();
    fenFinishEGL(eglState.word);
    FENS_Print(0, "%s, %d : \n\t", "main", 349);
    FENS_Print(0, "Program exits");
    // A frame that could not be saved was reported when it happened.
    return saveFailed;
}
