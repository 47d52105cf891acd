# Helpers shared by every folder: warnings, OpenCL targets and tests that run
# on the CPU OpenCL device through the GPU stand-in layer.

# Warnings for one target.
function(exerciser_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# An OpenCL host program or library: OpenCL 1.2 API, the loader linked.
function(exerciser_opencl target)
  target_compile_definitions(${target} PRIVATE CL_TARGET_OPENCL_VERSION=120)
  target_link_libraries(${target} PRIVATE OpenCL::OpenCL)
  exerciser_warnings(${target})
endfunction()

# A static library NAME (alias ALIAS) of OpenCL host code whose headers speak
# the OpenCL 1.2 API: its users get the same API level and the loader.
function(exerciser_opencl_library name alias)
  add_library(${name} STATIC ${ARGN})
  add_library(${alias} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC CL_TARGET_OPENCL_VERSION=120)
  target_link_libraries(${name} PUBLIC OpenCL::OpenCL)
  exerciser_warnings(${name})
endfunction()

set(EXERCISER_POCL_CACHE ${CMAKE_BINARY_DIR}/pocl-cache)

# Gives test NAME the environment that shows PoCL's CPU device as a GPU:
# the stand-in layer, a kernel cache shared by every test of the build tree,
# and the fixture that first checks a GPU device is visible at all.
function(exerciser_gpu_test name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "OPENCL_LAYERS=$<TARGET_FILE:clstandin>"
    "POCL_CACHE_DIR=${EXERCISER_POCL_CACHE}"
    "CL_STANDIN_LAYER=$<TARGET_FILE:clstandin>")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED gpu_visible)
endfunction()

# A GoogleTest executable from SOURCES, registered as one CTest test per
# executable (gtest_discover_tests would start it once per case), with the
# GPU environment above.
function(exerciser_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;DEFINES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  exerciser_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
  exerciser_gpu_test(${name})
endfunction()
