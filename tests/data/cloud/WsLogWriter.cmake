# The program that the web-socket log's test runs twice: each run is a process of its own.
add_executable(ws_log_writer ${CMAKE_CURRENT_LIST_DIR}/programs/WsLogWriter.cpp)
target_link_libraries(ws_log_writer PRIVATE data)
if(TARGET test_data)
  add_dependencies(test_data ws_log_writer)
  target_compile_definitions(test_data PRIVATE WS_LOG_WRITER="$<TARGET_FILE:ws_log_writer>")
endif()
