# One helper per kind of target, so every folder declares itself the same way.

# zun_include_root(TARGET VISIBILITY): lets TARGET (and, PUBLIC, whoever links it) write
# #include "folder/File.h" for the calling folder's headers, and for no other folder's. The
# source root itself is never an include folder: it would open every folder to everyone, so
# a layer could reach one it does not link. Each folder gets a root of its own in the build
# tree that holds a single link named after the folder.
function(zun_include_root target visibility)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} ${visibility} ${root})
endfunction()

# zun_library(NAME DEPS ... [PRIVATE_DEPS ...]): a static library of every .cpp in the calling
# folder. DEPS are the layers (and Qt modules) its headers use, passed on to whoever links it;
# PRIVATE_DEPS are those only its sources use. New source files are picked up without editing
# any CMakeLists.
function(zun_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        zun_include_root(${name} PUBLIC)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        add_library(${name} INTERFACE ${headers})
        zun_include_root(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# zun_test(NAME [SERIAL] MAIN std|core|widgets DEPS ...): one GoogleTest executable of every
# .cpp in the calling folder, registered with CTest test by test (on the offscreen platform,
# which the programs a test starts inherit). DEPS are the layers it tests
# (and zun_test_support when it needs a database or the fakes); nothing else is linked. MAIN
# picks the main(): std runs without Qt, core under a QCoreApplication, widgets under a
# QApplication on the offscreen platform. SERIAL tests run alone (they start servers of their
# own and must not race others for ports and processor time).
function(zun_test name)
    cmake_parse_arguments(ARG "SERIAL" "MAIN" "DEPS" ${ARGN})
    set(serial FALSE)
    if(ARG_SERIAL)
        set(serial TRUE)
    endif()
    if(NOT ARG_MAIN MATCHES "^(std|core|widgets)$")
        message(FATAL_ERROR "zun_test(${name}): MAIN must be std, core or widgets")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "zun_test(${name}): no test sources in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zun_test_main_${ARG_MAIN} ${ARG_DEPS})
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
