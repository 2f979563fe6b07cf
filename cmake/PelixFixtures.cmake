# Test fixtures are compiled the way users build what they debug: "-g -O0" with the
# toolchain's default position-independent executable, into <build>/fixtures/NAME
# before TARGET is built. Tests find them with pelix::test::fixturePath("NAME").
set(PELIX_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)

# Compiles the program at `source_path` with `compiler` and `flags`; the files of
# `depends` rebuild it too.
function(pelix_compile_fixture target name compiler source_path flags depends kind)
  set(output ${PELIX_FIXTURE_DIR}/${name})
  if(NOT TARGET pelix_fixture_${name})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PELIX_FIXTURE_DIR}
      COMMAND ${compiler} -g -O0 ${flags} -o ${output} ${source_path}
      DEPENDS ${source_path} ${depends}
      COMMENT "Compiling ${kind} ${name}"
      VERBATIM)
    add_custom_target(pelix_fixture_${name} DEPENDS ${output})
  endif()
  add_dependencies(${target} pelix_fixture_${name})
endfunction()

# pelix_c_fixture(TARGET NAME SOURCE [NO_PIE] [FLAGS flag...])
# Compiles the C program SOURCE with gcc. NO_PIE links at a fixed address; give it only
# to a fixture whose test cannot read the addresses it needs at run time, and say why
# beside it.
function(pelix_c_fixture target name source)
  cmake_parse_arguments(ARG "NO_PIE" "" "FLAGS" ${ARGN})
  get_filename_component(source_path ${source} ABSOLUTE)
  set(flags ${ARG_FLAGS})
  if(ARG_NO_PIE)
    list(PREPEND flags -no-pie)
  endif()
  pelix_compile_fixture(${target} ${name} gcc ${source_path} "${flags}" "" "test fixture")
endfunction()

# pelix_cxx_fixture(TARGET NAME SOURCE)
# Compiles the C++ program SOURCE with g++. Headers next to SOURCE are dependencies too.
function(pelix_cxx_fixture target name source)
  get_filename_component(source_path ${source} ABSOLUTE)
  get_filename_component(source_dir ${source_path} DIRECTORY)
  file(GLOB headers ${source_dir}/*.h)
  pelix_compile_fixture(${target} ${name} g++ ${source_path} "" "${headers}" "C++ test fixture")
endfunction()
