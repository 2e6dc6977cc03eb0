# The program that the restart test starts: a run of it restarts itself once through the
# framework's application class.
add_executable(restart_probe ${CMAKE_CURRENT_LIST_DIR}/programs/RestartProbe.cpp)
target_link_libraries(restart_probe PRIVATE ui)
if(TARGET test_ui)
  add_dependencies(test_ui restart_probe)
  target_compile_definitions(test_ui PRIVATE RESTART_PROBE="$<TARGET_FILE:restart_probe>")
endif()
