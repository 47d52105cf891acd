// The sample support library as a whole.
#pragma once

#include "fens_bmp.h"
#include "fens_files.h"
#include "fens_geometry.h"
#include "fens_gl_setup.h"
#include "fens_matrix.h"
#include "fens_program.h"
#include "fens_texture.h"
