# Box2D, built from Debian's source package (scripts/install-deps unpacks it into build/deps/src)
# with its step timer compiled out: the packaged library reads the system clock about 38 times a
# physics step for a profile the game never reads, a third of a frame's time. The simulation's
# arithmetic is untouched, so the game plays bit for bit as with the packaged library.
#
# The unpacked source stays as Debian ships it; each build folder takes a copy with
# box2d-no-timer.patch applied, made again when the source or the patch changes.
file(GLOB upshot_box2d_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/build/deps/src/box2d-[0-9]*)
list(FILTER upshot_box2d_dirs EXCLUDE REGEX "\\.[a-z]+$")
list(SORT upshot_box2d_dirs)
list(GET upshot_box2d_dirs -1 upshot_box2d_source)
if(NOT upshot_box2d_source OR NOT EXISTS ${upshot_box2d_source}/src/dynamics/b2_world.cpp)
  message(FATAL_ERROR "Box2D's source package is not unpacked in build/deps/src: run scripts/install-deps")
endif()

set(upshot_box2d_patch ${CMAKE_CURRENT_LIST_DIR}/box2d-no-timer.patch)
set(upshot_box2d_dir ${CMAKE_BINARY_DIR}/box2d)
file(SHA256 ${upshot_box2d_patch} upshot_box2d_patch_hash)
set(upshot_box2d_stamp "${upshot_box2d_source} ${upshot_box2d_patch_hash}")
set(upshot_box2d_stamp_file ${upshot_box2d_dir}/.patched)
set(upshot_box2d_done "")
if(EXISTS ${upshot_box2d_stamp_file})
  file(READ ${upshot_box2d_stamp_file} upshot_box2d_done)
endif()
if(NOT upshot_box2d_done STREQUAL upshot_box2d_stamp)
  message(STATUS "Box2D: patching a copy of ${upshot_box2d_source}")
  file(REMOVE_RECURSE ${upshot_box2d_dir})
  file(COPY ${upshot_box2d_source}/include ${upshot_box2d_source}/src DESTINATION ${upshot_box2d_dir})
  execute_process(COMMAND patch -p1 --quiet -i ${upshot_box2d_patch}
    WORKING_DIRECTORY ${upshot_box2d_dir} RESULT_VARIABLE upshot_box2d_patched)
  if(NOT upshot_box2d_patched EQUAL 0)
    message(FATAL_ERROR "Box2D: ${upshot_box2d_patch} does not apply to ${upshot_box2d_source}")
  endif()
  file(WRITE ${upshot_box2d_stamp_file} "${upshot_box2d_stamp}")
endif()

file(GLOB_RECURSE upshot_box2d_sources ${upshot_box2d_dir}/src/*.cpp)
add_library(upshot_box2d STATIC ${upshot_box2d_sources})
target_include_directories(upshot_box2d SYSTEM PUBLIC ${upshot_box2d_dir}/include)
target_include_directories(upshot_box2d PRIVATE ${upshot_box2d_dir}/src)
# Everyone who includes the headers must see the same b2Timer.
target_compile_definitions(upshot_box2d PUBLIC B2_NO_TIMER)
# Built as Debian builds it (-O2) in every preset, without the game's warnings-as-errors or
# sanitizers: it is a library the game trusts, and a debug build's tests should not step an
# unoptimized world. Last on the command line, so -O2 wins over the preset's level.
set_target_properties(upshot_box2d PROPERTIES COMPILE_OPTIONS "-O2;-w" CXX_STANDARD 11)
add_library(Box2D::box2d ALIAS upshot_box2d)
