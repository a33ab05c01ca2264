# The web build: the same sources compiled by emscripten, against the libraries scripts/web-libs.sh builds
# from Debian's source packages. The targets here carry the names the desktop's packages give, so the rest of
# the build links them alike. No threads, so the page needs no special headers to be served.
set(EH_WEB_LIBS "" CACHE FILEPATH "the libraries' file written by scripts/web-libs.sh")
if(NOT EXISTS "${EH_WEB_LIBS}")
  message(FATAL_ERROR "the web build needs EH_WEB_LIBS: run scripts/web, which builds the libraries first")
endif()
include("${EH_WEB_LIBS}")
set(EH_WEB_NODE_MODULES "${CMAKE_SOURCE_DIR}/web/node_modules" CACHE PATH "npm's folder for web/package.json")
# Node looks for the Recast modules the program imports in node_modules beside it.
file(CREATE_LINK "${EH_WEB_NODE_MODULES}" "${CMAKE_BINARY_DIR}/node_modules" SYMBOLIC)
# What a host serves: the page's own files, and nothing of the build's.
set(EH_WEB_SITE "${CMAKE_BINARY_DIR}/site")

# WebAssembly's own exceptions (node 20, Chromium, Safari 15.2 on): a scene's JSON error still reaches its
# message. Emscripten's older JavaScript ones send every call that may unwind through JavaScript.
add_compile_options(-fwasm-exceptions)
# libc++ 13 keeps the coroutine names in std::experimental (platform/core/coroutine.h); clang 14 warns that
# it will stop looking there.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Header-only libraries: their folders alone, never the whole of /usr/include.
set(header_dir "${CMAKE_BINARY_DIR}/header-only")
file(MAKE_DIRECTORY "${header_dir}")
foreach(dir nlohmann glm stb)
  file(CREATE_LINK "/usr/include/${dir}" "${header_dir}/${dir}" SYMBOLIC)
endforeach()

function(eh_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${arg_INCLUDES}" INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}" INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

eh_web_library(nlohmann_json::nlohmann_json INCLUDES "${header_dir}")
eh_web_library(PkgConfig::GLM INCLUDES "${header_dir}")
eh_web_library(PkgConfig::STB INCLUDES "${header_dir}")
eh_web_library(PkgConfig::SQLITE3 INCLUDES "${EH_WEB_SQLITE3}/include" LIBS "${EH_WEB_SQLITE3}/lib/libsqlite3.a")
eh_web_library(PkgConfig::BULLET INCLUDES "${EH_WEB_BULLET}/include/bullet"
  LIBS "${EH_WEB_BULLET}/lib/libBulletDynamics.a;${EH_WEB_BULLET}/lib/libBulletCollision.a;${EH_WEB_BULLET}/lib/libLinearMath.a")
eh_web_library(PkgConfig::SDL2 INCLUDES "${EH_WEB_SDL2}/include/SDL2" LIBS "${EH_WEB_SDL2}/lib/libSDL2.a")
eh_web_library(PkgConfig::IMGUI INCLUDES "${EH_WEB_IMGUI}/include;${EH_WEB_IMGUI}/include/imgui"
  LIBS "${EH_WEB_IMGUI}/lib/libimgui.a" DEFINES IMGUI_IMPL_OPENGL_ES3)
eh_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
# WebGL2 through the GLES 3 headers; no desktop GL calls.
eh_web_library(PkgConfig::WEBGL OPTIONS "-sUSE_WEBGL2=1;-sFULL_ES3=0;-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
# Without -pthread there are no threads; the code that would start one does its work in place.
eh_web_library(Threads::Threads)
