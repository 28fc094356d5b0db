# The layers as the compiler sees them (docs/ARCHITECTURE.md draws them). Every include names a
# file from the top of the tree ("platform/win/Wnd.h"), but no target gets the top of the tree as an
# include directory: each library is given a tree of its own in the build folder that holds only its
# folder (a link to it), and passes it on to what links the library. So a file sees its own layer
# and the layers it links, and an include of a higher layer is "No such file or directory"; a
# relative one, which the compiler finds beside the file, is refused by cmake/CheckIncludes.cmake.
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

# One layer: a static library of every .cpp and .h in FOLDER and its sub-folders (a file belongs to
# the layer of the folder it lies in), with FOLDER's include tree, on the layers it DEPENDS on (passed
# on to what links it) and the libraries it uses PRIVATE-ly.
#   zf_layer(NAME zf_win FOLDER platform/win DEPENDS zf_machine Qt6::Widgets PRIVATE PkgConfig::XCB)
# EXCEPT names files of the folder that are built into another target; SOURCES adds what no glob
# finds (a Qt resource file); EXCLUDE_FROM_ALL builds the library only for what links it.
function(zf_layer)
  cmake_parse_arguments(PARSE_ARGV 0 ZF "EXCLUDE_FROM_ALL" "NAME;FOLDER" "DEPENDS;PRIVATE;EXCEPT;SOURCES")
  if(ZF_UNPARSED_ARGUMENTS OR NOT ZF_NAME OR NOT ZF_FOLDER)
    message(FATAL_ERROR "zf_layer(NAME name FOLDER folder ...): ${ZF_UNPARSED_ARGUMENTS}")
  endif()
  set(folder "${PROJECT_SOURCE_DIR}/${ZF_FOLDER}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/*.h")
  foreach(file IN LISTS ZF_EXCEPT)
    list(REMOVE_ITEM sources "${folder}/${file}")
  endforeach()
  list(TRANSFORM ZF_SOURCES PREPEND "${folder}/")
  set(all "")
  if(ZF_EXCLUDE_FROM_ALL)
    set(all EXCLUDE_FROM_ALL)
  endif()
  add_library(${ZF_NAME} STATIC ${all} ${sources} ${ZF_SOURCES})
  zf_include_tree(${ZF_NAME} ${ZF_FOLDER})
  target_link_libraries(${ZF_NAME} PUBLIC ${ZF_DEPENDS} PRIVATE ${ZF_PRIVATE})
  # The compiler finds a quoted include beside the including file first, where no include tree
  # limits it: such an include fails the build unless the trees hold what it names.
  set(stamp "${PROJECT_BINARY_DIR}/include-trees/${ZF_NAME}.checked")
  list(JOIN sources "|" listed)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DSOURCES=${listed}"
            "-DVISIBLE=$<JOIN:$<TARGET_PROPERTY:${ZF_NAME},INCLUDE_DIRECTORIES>,|>" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    COMMENT "Checking the includes of ${ZF_FOLDER}" VERBATIM)
  target_sources(${ZF_NAME} PRIVATE "${stamp}")
endfunction()
