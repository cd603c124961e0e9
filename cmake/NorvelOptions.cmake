# Compiler policy shared by every target of the project.
add_library(norvel_options INTERFACE)
target_compile_features(norvel_options INTERFACE cxx_std_17)
target_compile_options(norvel_options INTERFACE -Wall -Wextra -Wpedantic)
option(NORVEL_WERROR "Treat warnings as errors" OFF)
if(NORVEL_WERROR)
    target_compile_options(norvel_options INTERFACE -Werror)
endif()
target_compile_definitions(norvel_options INTERFACE QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
                                                    QT_USE_QSTRINGBUILDER)
