// A real off-screen OpenGL ES context for the tests of the library's GL
// functions: one per test suite, with a scratch folder for shader files.
#pragma once

#include "fen_sample_common.h"
#include "test_support.h"

#include <fen.h>

#include <gtest/gtest.h>

#include <vector>

namespace meshtest {

class GlContext : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FENS_WindowWidth = 64;
        FENS_WindowHeight = 48;
        ASSERT_EQ(FENS_Func_SetupEGL(&state), 1);
    }
    static void TearDownTestSuite() { fenFinishEGL(state.word); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // A program linked from the two sources, after presetting the records.
    GLuint program(const char* vertex, const char* fragment,
                   const std::vector<FENS_AttributeDesc>& preset = {}) {
        const GLuint name = glCreateProgram();
        if (!preset.empty())
            FENS_Func_Program_PresetAttributesLocations(name, preset.data(),
                                                        static_cast<int>(preset.size()));
        return FENS_Func_AttachShaderFiles(dir.write("v.vert", vertex).c_str(),
                                           dir.write("f.frag", fragment).c_str(), name);
    }

    static inline FENS_EglState state;
    ScratchDir dir;
};

} // namespace meshtest
