# The installer that the update tests sign, serve and start: it records how it was started.
add_executable(fake_installer ${CMAKE_CURRENT_LIST_DIR}/fake_installer/FakeInstaller.c)
foreach(program test_data test_ui)
  if(TARGET ${program})
    add_dependencies(${program} fake_installer)
    target_compile_definitions(${program} PRIVATE FAKE_INSTALLER="$<TARGET_FILE:fake_installer>")
  endif()
endforeach()
