# zyr_folder_library(<target> <folder> [<library>...])
# Makes a static library of the sources below <folder>, less any main.cpp.
function(zyr_folder_library target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# zyr_folder_tests(<folder> [<library>...])
# Makes the program <folder>_tests of the *_test.cpp files below <folder>.
# CTest runs each test in a process of its own, under the label <folder>.
function(zyr_folder_tests folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
    add_executable(${folder}_tests ${sources} $<TARGET_OBJECTS:zyr_test_main>)
    target_link_libraries(${folder}_tests PRIVATE zyr_test_support ${ARGN})
    gtest_discover_tests(${folder}_tests
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES
        PROPERTIES LABELS ${folder} TIMEOUT 600)
endfunction()
