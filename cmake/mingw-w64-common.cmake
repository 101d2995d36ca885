# What both Windows toolchain files share; each names its target first
# (TARABON_MINGW_TARGET, the compiler's triplet, and the processor).
# Debian's MinGW-w64 with posix threads, for std::thread and the rest of
# C++20's library. Programs are linked statically: no DLLs to ship. ctest runs
# the test programs under Wine, whose loader takes 32-bit and 64-bit programs
# alike.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TARABON_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARABON_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARABON_MINGW_TARGET}-windres)
set(CMAKE_STRIP ${TARABON_MINGW_TARGET}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${TARABON_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
