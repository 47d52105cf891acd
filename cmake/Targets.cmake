# Helpers shared by every folder: warnings, OpenCL targets and tests that run
# on the CPU OpenCL device through the GPU stand-in layer.
#
# Every test that needs an OpenCL device carries the CTest label below, and a
# build without a device (the cross build under qemu-user) leaves them out
# with ctest -LE opencl_device. The unit tests that need none run with no
# OpenCL platform at all, so that a case needing one fails natively too.
set(EXERCISER_DEVICE_LABEL opencl_device)
set(EXERCISER_NO_OPENCL_VENDORS ${CMAKE_BINARY_DIR}/no-opencl-vendors)
file(MAKE_DIRECTORY ${EXERCISER_NO_OPENCL_VENDORS})

# AddressSanitizer for TARGET and whatever links it, and the settings of the
# tests built with it: no allocation may be larger than the input files could
# fill (anything above 64 MiB fails the test). LeakSanitizer does not work
# under qemu-user, so leak detection is off under a cross build's emulator.
set(EXERCISER_ASAN_OPTIONS max_allocation_size_mb=64:allocator_may_return_null=0)
if(CMAKE_CROSSCOMPILING_EMULATOR)
  string(APPEND EXERCISER_ASAN_OPTIONS :detect_leaks=0)
endif()
function(exerciser_asan target)
  target_compile_options(${target} PUBLIC -fsanitize=address -fno-omit-frame-pointer)
  target_link_options(${target} PUBLIC -fsanitize=address)
endfunction()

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

# The caches that the tests' OpenCL implementation and Mesa keep, in the build
# tree rather than the user's home.
set(EXERCISER_POCL_CACHE ${CMAKE_BINARY_DIR}/pocl-cache)
set(EXERCISER_MESA_CACHE ${CMAKE_BINARY_DIR}/mesa-shader-cache)

# Gives test NAME the environment that shows PoCL's CPU device as a GPU:
# the stand-in layer, a kernel cache shared by every test of the build tree,
# and the fixture that first checks a GPU device is visible at all; and the
# device label.
function(exerciser_gpu_test name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "OPENCL_LAYERS=$<TARGET_FILE:clstandin>"
    "POCL_CACHE_DIR=${EXERCISER_POCL_CACHE}"
    "CL_STANDIN_LAYER=$<TARGET_FILE:clstandin>")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED gpu_visible)
  set_property(TEST ${name} APPEND PROPERTY LABELS ${EXERCISER_DEVICE_LABEL})
endfunction()

# Test NAME runs with the OpenCL loader's vendor folder empty: no platform, so
# a case that needs a device fails here as it would without one.
function(exerciser_no_device_test name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "OCL_ICD_VENDORS=${EXERCISER_NO_OPENCL_VENDORS}")
endfunction()

# A GoogleTest executable from SOURCES, registered as whole CTest tests, not
# one per case (gtest_discover_tests would start it once per case). Which of
# its cases need the device decides the tests:
# - by default all: test NAME, with the GPU environment above;
# - NO_DEVICE: none: test NAME, with no OpenCL platform;
# - DEVICE_CASES PATTERN...: the cases matching these GoogleTest patterns run
#   as test NAME_device with the GPU environment, the others as test NAME
#   with no OpenCL platform.
# TIMEOUT applies to each.
function(exerciser_gtest name)
  cmake_parse_arguments(ARG "NO_DEVICE" "TIMEOUT" "SOURCES;LIBS;DEFINES;DEVICE_CASES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  exerciser_warnings(${name})
  if(ARG_DEVICE_CASES)
    string(JOIN ":" cases ${ARG_DEVICE_CASES})
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${cases})
    exerciser_no_device_test(${name})
    add_test(NAME ${name}_device COMMAND ${name} --gtest_filter=${cases})
    exerciser_gpu_test(${name}_device)
    set(tests ${name} ${name}_device)
  elseif(ARG_NO_DEVICE)
    add_test(NAME ${name} COMMAND ${name})
    exerciser_no_device_test(${name})
    set(tests ${name})
  else()
    add_test(NAME ${name} COMMAND ${name})
    exerciser_gpu_test(${name})
    set(tests ${name})
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()
