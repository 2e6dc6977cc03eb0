# Peer libraries of the benchmarks, linked to the benchmark that measures against them.

# bench_Md5: OpenSSL's MD5.
find_package(OpenSSL REQUIRED)
target_link_libraries(bench_Md5 PRIVATE OpenSSL::Crypto)

# bench_pdf: cairo's PDF surface.
if(NOT TARGET PkgConfig::cairo)
  pkg_check_modules(cairo REQUIRED IMPORTED_TARGET GLOBAL cairo)
endif()
target_link_libraries(bench_pdf PRIVATE PkgConfig::cairo)

# bench_json: nlohmann-json and RapidJSON (both header-only); RapidJSON with its SSE 4.2 scanner.
find_package(nlohmann_json REQUIRED)
find_package(RapidJSON REQUIRED)
target_link_libraries(bench_json PRIVATE nlohmann_json::nlohmann_json)
target_include_directories(bench_json SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
target_compile_options(bench_json PRIVATE -msse4.2)

# bench_member_directory: the simulated member service (tools/member_service.py) as the other side
# of a refresh, started like the tests start it. The peer of its lookups is the row-by-row scan in
# devices/members/MemberScan.h.
target_sources(bench_member_directory PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SimulatorProcess.cpp)

# bench_gui_frame: plain cairo and pango drawing the same frame as the window system.
target_link_libraries(bench_gui_frame PRIVATE PkgConfig::pangocairo PkgConfig::cairo)

# bench_record_store: SQLite in WAL mode.
find_package(SQLite3 REQUIRED)
target_link_libraries(bench_record_store PRIVATE SQLite::SQLite3)

# bench_pictures: gdk-pixbuf loading and turning the same pictures, cairo fitting them to the screen.
target_link_libraries(bench_pictures PRIVATE PkgConfig::gdk_pixbuf_2_0 PkgConfig::cairo)

# bench_screen_memory_peer: the least SDL2 and cairo program showing one full-screen frame, whose
# resident memory bench/screen_memory.sh compares with gui_demo's.
pkg_check_modules(sdl2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(bench_screen_memory_peer ${CMAKE_CURRENT_SOURCE_DIR}/memory/SdlCairoFrame.cpp)
target_link_libraries(bench_screen_memory_peer PRIVATE PkgConfig::sdl2 PkgConfig::cairo)

# bench_markup_text: pango laying out and drawing the same words.
target_link_libraries(bench_markup_text PRIVATE PkgConfig::pangocairo PkgConfig::cairo)

# bench_touch_tiles: plain cairo and pango drawing the terminal page's tiles; gdk-pixbuf loads the peer's picture.
target_link_libraries(bench_touch_tiles PRIVATE PkgConfig::pangocairo PkgConfig::cairo PkgConfig::gdk_pixbuf_2_0)

# bench_list_view: plain cairo and pango drawing the list's visible cells.
target_link_libraries(bench_list_view PRIVATE PkgConfig::pangocairo PkgConfig::cairo)

# bench_screen_watch: the X client of bench/startup.sh that reads the screen until a program's
# first pixels show (Xlib and its shared-memory extension; cairo for the optional PNG).
pkg_check_modules(xshm REQUIRED IMPORTED_TARGET x11 xext)
add_executable(bench_screen_watch ${CMAKE_CURRENT_SOURCE_DIR}/memory/ScreenWatch.cpp)
target_link_libraries(bench_screen_watch PRIVATE PkgConfig::xshm PkgConfig::cairo)
