# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads: std::thread and
# std::mutex), as scripts/windows-cli.sh uses it. Programs are linked static, one .exe each.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PRELVAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PRELVAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PRELVAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PRELVAN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PRELVAN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The checks run the programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
