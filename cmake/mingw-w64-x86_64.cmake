# Cross-compiling for 64-bit Windows with Debian's mingw-w64, posix thread model (std::thread and
# std::mutex need it). Used for Qt, SDL and the program alike, so that all share one runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BREVIMO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BREVIMO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BREVIMO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BREVIMO_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw-w64 tree and the kit's prefixes (given as
# -DCMAKE_FIND_ROOT_PATH=...), never from the host; programs (moc, rcc, python3) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BREVIMO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
