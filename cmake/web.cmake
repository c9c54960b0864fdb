# The browser build: the libraries come as static archives built by scripts/web-deps from
# Debian's source packages into UPSHOT_WEB_PREFIX, linked by path (emcc's ports would download),
# under the target names the desktop build gets from pkg-config and CMake packages.
set(UPSHOT_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web-deps installed the browser's libraries")
set(web_lib "${UPSHOT_WEB_PREFIX}/lib")
set(web_include "${UPSHOT_WEB_PREFIX}/include")
foreach(archive SDL2 SDL2_image SDL2_ttf SDL2_mixer harfbuzz freetype box2d sqlite3 icui18n icuuc icudata z)
  if(NOT EXISTS "${web_lib}/lib${archive}.a")
    message(FATAL_ERROR "${web_lib}/lib${archive}.a is missing: run scripts/web-deps first")
  endif()
endforeach()

function(upshot_web_target name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS arg_LIBS)
    list(APPEND libs "${web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${web_include};${arg_INCLUDES}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

upshot_web_target(PkgConfig::SDL2 LIBS SDL2_image SDL2_ttf SDL2_mixer harfbuzz freetype SDL2
  INCLUDES "${web_include}/SDL2")
upshot_web_target(PkgConfig::FONTCONFIG)
upshot_web_target(PkgConfig::SQLITE LIBS sqlite3)
upshot_web_target(ZLIB::ZLIB LIBS z)
# Built with its step timer compiled out where the desktop's patch is (scripts/web-deps): all who
# include its headers must then see the same b2Timer. Under both names the desktop has used.
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/box2d-no-timer.patch)
  upshot_web_target(PkgConfig::BOX2D LIBS box2d DEFINES B2_NO_TIMER)
else()
  upshot_web_target(PkgConfig::BOX2D LIBS box2d)
endif()
add_library(Box2D::box2d ALIAS PkgConfig::BOX2D)
upshot_web_target(ICU::uc LIBS icuuc icudata DEFINES U_STATIC_IMPLEMENTATION)
upshot_web_target(ICU::i18n LIBS icui18n DEFINES U_STATIC_IMPLEMENTATION)
# fmt and spdlog from their headers alone: nothing of theirs to build for the browser.
upshot_web_target(fmt::fmt DEFINES FMT_HEADER_ONLY)
upshot_web_target(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL)
upshot_web_target(CLI11::CLI11)
upshot_web_target(nlohmann_json::nlohmann_json)

# libc++ 13 has the coroutine types only as std::experimental (platform/core/coroutine.h), and
# clang 14 says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# C++ exceptions are caught (the command line, the store's and the data files' errors).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page calls these: a frame when it hides, its back gesture, and the state dump.
set(UPSHOT_WEB_EXPORTS _main _upshot_page_hidden _upshot_page_back _upshot_dump_state _upshot_ui_rect)
list(JOIN UPSHOT_WEB_EXPORTS "," web_exports)
set(UPSHOT_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=${web_exports}
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,UTF8ToString,ccall,addRunDependency,removeRunDependency
  # SDL's audio resumes the page's sound on the first gesture with these (read from a file: the
  # names begin with "$", which no shell and no build file takes as it is)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json
  -sEXIT_RUNTIME=0)
