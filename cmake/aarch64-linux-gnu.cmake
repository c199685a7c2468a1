# A cross build for 64-bit ARM Linux (a phone's processor) on a Debian machine of another
# architecture, against Debian's arm64 multiarch packages (see scripts/build-arm64):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake ...
# Test programs run under qemu-user, with the arm64 loader and libraries found in the multiarch
# folders of / (QEMU_LD_PREFIX overrides).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's wrapper reads the arm64 .pc files only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Headers and libraries from the arm64 multiarch folders; build tools (python3, zip) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(DEFINED ENV{QEMU_LD_PREFIX})
  set(LUMEN_QEMU_LD_PREFIX $ENV{QEMU_LD_PREFIX})
else()
  set(LUMEN_QEMU_LD_PREFIX /)
endif()
find_program(LUMEN_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(LUMEN_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMEN_QEMU_AARCH64} -L ${LUMEN_QEMU_LD_PREFIX})
endif()
