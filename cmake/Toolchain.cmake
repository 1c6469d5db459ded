# Compiler settings and the layout of the build folder, which is also that of an installation.

set(TAMREL_SANITIZE "" CACHE STRING "Sanitizers to build with, such as address,undefined or thread")
option(TAMREL_FUZZ "Link the fuzz targets with libFuzzer (needs Clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# Designated initialisers may leave members out. GCC 12 reports overlaps and overruns that do not exist
# in inlined std::string and std::vector code.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -g1
                    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()

# Assertions stay on in every build: stopping beats writing a damaged shared file.
if(TAMREL_FUZZ)
  set(TAMREL_SANITIZE address,undefined)
  add_compile_options(-O1 -fsanitize=fuzzer-no-link)
elseif(NOT TAMREL_SANITIZE)
  add_compile_options(-O2)
endif()
if(TAMREL_SANITIZE)
  add_compile_options(-fsanitize=${TAMREL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${TAMREL_SANITIZE})
endif()
add_link_options(LINKER:--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
set(TAMREL_INSTALL_ROOT lib/tamrel)
