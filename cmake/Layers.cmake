# The layers as the compiler sees them. Every include names a file from the top of the tree
# ("platform/win/Wnd.h"), but no target gets the top of the tree as an include directory: each
# library is given a tree of its own in the build folder that holds only its folder (a link to it),
# and passes it on to what links the library. So a file sees its own layer and the layers it
# links, and an include of a higher layer is "No such file or directory".
function(zf_include_tree target folder)
  set(tree "${PROJECT_BINARY_DIR}/include-trees/${target}")
  set(link "${tree}/${folder}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${link}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${tree}")
  else()
    target_include_directories(${target} PUBLIC "${tree}")
  endif()
endfunction()
