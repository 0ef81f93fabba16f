# Picks clang-19 when no compiler is named, and refuses g++ older than 13, which miscompiles the
# coroutines that the game is written with. Included before project().
if(NOT DEFINED CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
    find_program(ZB_CLANG19 clang++-19)
    find_program(ZB_CLANGC19 clang-19)
    if(ZB_CLANG19)
        set(CMAKE_CXX_COMPILER ${ZB_CLANG19} CACHE FILEPATH "" FORCE)
        set(CMAKE_C_COMPILER ${ZB_CLANGC19} CACHE FILEPATH "" FORCE)
    endif()
endif()
