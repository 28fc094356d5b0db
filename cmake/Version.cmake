# The package's version from the repository, so that every build of a later commit is newer than
# the one before: the last tag vX.Y (else the project's version) and the number of commits since
# that tag (else since the first), as X.Y.N. A tree that is no git checkout is X.Y.0, older than
# every build from the repository. Sets ZF_VERSION, and ZF_DATE, the date of the commit (else of the
# build) for the changelog.
set(ZF_VERSION ${PROJECT_VERSION}.0)
string(TIMESTAMP ZF_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --match "v[0-9]*"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zf_described
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE zf_no_tag)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zf_commits
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE zf_no_history)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%aD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zf_commit_date
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE zf_no_date)
  if(NOT zf_no_date AND zf_commit_date)
    set(ZF_DATE ${zf_commit_date})
  endif()
  if(NOT zf_no_tag AND zf_described MATCHES "^v([0-9]+(\\.[0-9]+)*)-([0-9]+)-g[0-9a-f]+$")
    set(ZF_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_3})
  elseif(NOT zf_no_history AND zf_commits MATCHES "^[0-9]+$")
    set(ZF_VERSION ${PROJECT_VERSION}.${zf_commits})
  endif()
  # A new commit or checkout configures again, so that the version follows it.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE zf_git_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${zf_git_dir}/logs/HEAD")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zf_git_dir}/logs/HEAD")
  endif()
endif()
message(STATUS "Zeltafinder version: ${ZF_VERSION}")
