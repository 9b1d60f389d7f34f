# Language level, warnings and arithmetic rules for everything that the project compiles.

option(ZYRKANTE_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and library assertions" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold HAVE_MOLD)
if(HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Saved games and recorded input rely on the same arithmetic on every machine.
add_compile_options(-fwrapv -ffp-contract=off)

# Records are written with designated initialisers that name only the fields that matter.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict) # GCC 12 raises it wrongly inside std::string's operator+.
endif()

if(ZYRKANTE_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer -g1)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()

# Every library is instrumented for the fuzzer, which only fuzz/ links.
option(ZYRKANTE_FUZZ "Build the fuzzers with clang, under AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZYRKANTE_FUZZ)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -g1)
    add_link_options(${sanitizers})
endif()
