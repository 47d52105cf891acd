// The process-wide table of vertex attribute locations handed out to
// programs (location 0 is never handed out).
#include "fens_assert.h"
#include "fens_program.h"

#include <cstdlib>

int* _FENS_LocationResource = nullptr;
int _FENS_LocationResourceCount = 0;

int FENS_Func_LocationManagerInit() {
    // A second call while the table exists returns its count without querying GL again, so Init
    // can be repeated until Destroy.
    if (_FENS_LocationResource != nullptr) {
        FENS_ASSERT(_FENS_LocationResourceCount >= 1, 1574);
        return _FENS_LocationResourceCount;
    }
    GLint max_att = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &max_att);
    FENS_ASSERT(max_att >= 1, 1580);
    // One entry per vertex attribute the implementation supports, zeroed so every location starts
    // free.
    _FENS_LocationResource =
        static_cast<int*>(std::calloc(static_cast<size_t>(max_att), sizeof(int)));
    FENS_ASSERT(_FENS_LocationResource != NULL, 1586);
    _FENS_LocationResourceCount = max_att;
    return _FENS_LocationResourceCount;
}

void FENS_Func_LocationManagerDestroy() {
    if (_FENS_LocationResource == nullptr)
        return;
    std::free(_FENS_LocationResource);
    // Resetting both globals lets a later Init build the table again.
    _FENS_LocationResource = nullptr;
    _FENS_LocationResourceCount = 0;
}

int FENS_Func_LocationAcquire() {
    FENS_ASSERT(_FENS_LocationResourceCount >= 1 && _FENS_LocationResource != NULL, 1617);
    // Starting at 1 means location 0 is never handed out, so 0 can signal that none is free. With
    // 8 attributes, successive calls return 1, 2 and so on up to 7.
    for (int location = 1; location < _FENS_LocationResourceCount; ++location) {
        if (_FENS_LocationResource[location] == 0) {
            _FENS_LocationResource[location] = 1;
            return location;
        }
    }
    return 0;
}

void FENS_Func_LocationRelease(unsigned int location) {
    // The unsigned comparison also turns away out-of-range values, and a release after Destroy
    // does nothing.
    if (_FENS_LocationResource != nullptr &&
        location < static_cast<unsigned int>(_FENS_LocationResourceCount))
        _FENS_LocationResource[location] = 0;
}

void FENS_Func_DisableAllAttributeArrays() {
    GLint count = 0;
    // Uses the implementation's limit directly rather than the table, so it works before Init or
    // after Destroy.
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
    for (GLint index = 0; index < count; ++index)
        glDisableVertexAttribArray(static_cast<GLuint>(index));
}
