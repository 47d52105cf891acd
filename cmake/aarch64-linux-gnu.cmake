# Toolchain for 64-bit AArch64 Linux from an x86-64 Debian machine: Debian's
# cross compilers, the arm64 libraries of the multiarch tree under /usr, and
# qemu-user to run the built tests (scripts/test-aarch64 installs all three).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# CTest starts every test executable through the emulator; the tests that
# start a program themselves get it too (tests/support).
find_program(QEMU_AARCH64 qemu-aarch64)
if(NOT QEMU_AARCH64)
  message(FATAL_ERROR "qemu-aarch64 not found: the cross-built tests run under qemu-user")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64})
