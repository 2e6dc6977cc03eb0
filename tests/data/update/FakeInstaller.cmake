# The installer that the update tests sign, serve and start: it records how it was started.
add_executable(fake_installer ${CMAKE_CURRENT_LIST_DIR}/fake_installer/FakeInstaller.c)
if(TARGET test_data)
  add_dependencies(test_data fake_installer)
  target_compile_definitions(test_data PRIVATE FAKE_INSTALLER="$<TARGET_FILE:fake_installer>")
endif()
