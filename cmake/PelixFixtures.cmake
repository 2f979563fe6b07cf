# pelix_c_fixture(TARGET NAME SOURCE [NO_PIE] [FLAGS flag...])
# Compiles the program SOURCE the way users build what they debug,
# "gcc -g -O0" with the toolchain's default position-independent
# executable, into <build>/fixtures/NAME before TARGET is built. Tests find
# it with pelix::test::fixturePath("NAME").
#
# NO_PIE links at a fixed address; give it only to a fixture whose test
# cannot read the addresses it needs at run time, and say why beside it.
set(PELIX_FIXTURE_DIR ${CMAKE_BINARY_DIR}/fixtures)

function(pelix_c_fixture target name source)
  cmake_parse_arguments(ARG "NO_PIE" "" "FLAGS" ${ARGN})
  get_filename_component(source_path ${source} ABSOLUTE)
  set(output ${PELIX_FIXTURE_DIR}/${name})
  set(pie_flags)
  if(ARG_NO_PIE)
    set(pie_flags -no-pie)
  endif()
  if(NOT TARGET pelix_fixture_${name})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PELIX_FIXTURE_DIR}
      COMMAND gcc -g -O0 ${pie_flags} ${ARG_FLAGS} -o ${output} ${source_path}
      DEPENDS ${source_path}
      COMMENT "Compiling test fixture ${name}"
      VERBATIM)
    add_custom_target(pelix_fixture_${name} DEPENDS ${output})
  endif()
  add_dependencies(${target} pelix_fixture_${name})
endfunction()

# pelix_cxx_fixture(TARGET NAME SOURCE)
# Compiles the C++ program SOURCE with "g++ -g -O0" as its users build it (Debian's
# default position-independent executable) into <build>/fixtures/NAME. Headers next
# to SOURCE are dependencies too.
function(pelix_cxx_fixture target name source)
  get_filename_component(source_path ${source} ABSOLUTE)
  get_filename_component(source_dir ${source_path} DIRECTORY)
  file(GLOB headers ${source_dir}/*.h)
  set(output ${PELIX_FIXTURE_DIR}/${name})
  if(NOT TARGET pelix_fixture_${name})
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PELIX_FIXTURE_DIR}
      COMMAND g++ -g -O0 -o ${output} ${source_path}
      DEPENDS ${source_path} ${headers}
      COMMENT "Compiling C++ test fixture ${name}"
      VERBATIM)
    add_custom_target(pelix_fixture_${name} DEPENDS ${output})
  endif()
  add_dependencies(${target} pelix_fixture_${name})
endfunction()
