# quorel_add_library(<name> SOURCES <file>... [LIBRARIES <target>...])
# Makes the static library quorel_<name>, whose headers are included from src/.
function(quorel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(quorel_${name} STATIC ${ARG_SOURCES})
  target_include_directories(quorel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(quorel_${name} PUBLIC ${QUOREL_WARNINGS})
  target_link_libraries(quorel_${name} PUBLIC ${ARG_LIBRARIES})
endfunction()
