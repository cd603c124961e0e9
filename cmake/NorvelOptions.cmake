# Compiler policy shared by every target of the project.
add_library(norvel_options INTERFACE)
target_compile_features(norvel_options INTERFACE cxx_std_17)
target_compile_options(norvel_options INTERFACE -Wall -Wextra -Wpedantic)
option(NORVEL_WERROR "Treat warnings as errors" OFF)
if(NORVEL_WERROR)
    target_compile_options(norvel_options INTERFACE -Werror)
endif()
# Qt's test macros (QSKIP, QTEST_APPLESS_MAIN) leave their variadic part
# empty, which C++17 allows as an extension that Clang's -Wpedantic names.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(norvel_options INTERFACE -Wno-gnu-zero-variadic-macro-arguments)
endif()
target_compile_definitions(norvel_options INTERFACE QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
                                                    QT_USE_QSTRINGBUILDER)
# LLVM's linker links a program in about half the time of the default one
# (measured 1.2 s against 2.3 s for one test program, when each still copied
# the libraries in), so it is used wherever it is installed.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld NORVEL_HAS_LLD)
if(NORVEL_HAS_LLD)
    target_link_options(norvel_options INTERFACE -fuse-ld=lld)
endif()
# The build type the scripts use, RelWithDebInfo, keeps line tables only
# (-g1): a crash still gives a backtrace with function names and lines, while
# the full debug information (-g, with its tracking of every variable through
# the optimiser) made a source of the widgets take 10 to 20% longer to compile
# (3.97 s against 3.59 s with Clang, 5.81 s against 4.75 s with GCC). A Debug
# build keeps everything, for a debugger.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
