# One helper per kind of target, so every folder declares itself the same way.

# zun_library(NAME DEPS ...): a static library of every .cpp in the calling folder.
# New source files are picked up without editing any CMakeLists.
function(zun_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# zun_test(NAME [SERIAL] DEPS ...): one GoogleTest executable of every .cpp in the calling
# folder, registered with CTest test by test. SERIAL tests run alone (they start servers of
# their own and must not race others for ports and processor time).
function(zun_test name)
    cmake_parse_arguments(ARG "SERIAL" "" "DEPS" ${ARGN})
    set(serial FALSE)
    if(ARG_SERIAL)
        set(serial TRUE)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zun_test_support ${ARG_DEPS})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial}
        DISCOVERY_MODE PRE_TEST)
endfunction()

# zun_source_dir_definition(FILE ...): gives these files ZUN_SOURCE_DIR, the folder of the sources.
# Set per file, not globally: a definition on every file would make each checkout's objects
# differ, and ccache could not share them between checkouts.
function(zun_source_dir_definition)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_DEFINITIONS
        ZUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
