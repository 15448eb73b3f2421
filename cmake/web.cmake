# The game as a web page, built by Emscripten from the same modules as the desktop game.
# Only what the browser cannot do is its own (src/web): the page drives play from its
# frame callback instead of an input thread and blocking waits, the main thread never
# sleeps on a display connection, and the files live in the browser's storage. Network
# play needs sockets the page does not have, so its modules stay out.
set(GV_WEB_MODULES ${GV_GAME_MODULES})
list(FILTER GV_WEB_MODULES EXCLUDE REGEX "^net/")
list(REMOVE_ITEM GV_WEB_MODULES app/meeting app/share)
list(REMOVE_ITEM GV_WEB_MODULES platform/wake platform/events platform/snap)
list(APPEND GV_WEB_MODULES net/protocol web/wake web/events web/gaps web/keep web/page web/snap web/touch)
list(TRANSFORM GV_WEB_MODULES PREPEND ${PROJECT_SOURCE_DIR}/src/ OUTPUT_VARIABLE GV_WEB_SOURCES)
list(TRANSFORM GV_WEB_SOURCES APPEND .cpp)

add_executable(gv ${GV_WEB_SOURCES} src/web/main.cpp)
target_include_directories(gv PRIVATE ${PROJECT_SOURCE_DIR}/src)
# SDL 1.2, SDL_image and SDL_mixer are Emscripten's own (the browser's canvas, image
# decoders and Web Audio).
target_compile_options(gv PRIVATE -O2 -include ${PROJECT_SOURCE_DIR}/src/web/sdl12.h)
# The pictures and sounds ride in one package beside the page, decoded by the browser
# as it loads them, in the game's working folder as on the desktop. Nothing in the page
# waits: the game's sessions (play, the demo) play from the frame callback what is due
# and say when they are next due, the countdowns, level changes, pause and quit prompt
# included.
target_link_options(gv PRIVATE
  -O2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=['ccall'] -sEXPORTED_FUNCTIONS=['_main','_GV_Page_Probe','_GV_Page_Touch']
  --use-preload-plugins
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/pixmaps@/play/pixmaps"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/music@/play/music"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/boards@/play/boards"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/web/keep.js"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/web/keys.js"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/web/frames.js"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/web/cells.js"
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/web/sound.js")
# The page's files go in a folder of their own, page/, so a server of that folder shows
# nothing of the build (its cache, Makefiles and objects).
set(GV_PAGE_DIR ${PROJECT_BINARY_DIR}/page)
set_target_properties(gv PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${GV_PAGE_DIR}
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/src/web/keep.js;${PROJECT_SOURCE_DIR}/src/web/keys.js;${PROJECT_SOURCE_DIR}/src/web/frames.js;${PROJECT_SOURCE_DIR}/src/web/cells.js;${PROJECT_SOURCE_DIR}/src/web/sound.js")
# The page of our own (Emscripten's minified shell is not shipped by Debian), and the
# game's icon as the tab's.
configure_file(${PROJECT_SOURCE_DIR}/src/web/index.html ${GV_PAGE_DIR}/index.html COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/web/touch.js ${GV_PAGE_DIR}/touch.js COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/icons/icon-64.png ${GV_PAGE_DIR}/favicon.png COPYONLY)
# The page as an app: its manifest with the generator's icons, and the service worker
# that keeps every file of the page for playing without the network.
configure_file(${PROJECT_SOURCE_DIR}/src/web/manifest.webmanifest ${GV_PAGE_DIR}/manifest.webmanifest COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/web/sw.js ${GV_PAGE_DIR}/sw.js COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/icons/icon-192.png ${GV_PAGE_DIR}/icon-192.png COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/icons/icon-512.png ${GV_PAGE_DIR}/icon-512.png COPYONLY)
