# An owner-data list view on a virtual X screen through the SDL host, driven with real pointer,
# wheel and key events (xvfb-run and xdotool, scripts/packages/gui.txt).
add_executable(list_view_on_screen ${CMAKE_CURRENT_LIST_DIR}/programs/ListViewOnScreen.cpp)
target_link_libraries(list_view_on_screen PRIVATE platform_gui)
if(TARGET test_platform_gui)
  add_dependencies(test_platform_gui list_view_on_screen)
  add_test(NAME platform_gui_list_view_on_screen
           COMMAND xvfb-run -a -s "-noreset -screen 0 800x600x24" ${VEK_PYTHON3}
                   ${CMAKE_CURRENT_LIST_DIR}/list_view_on_screen.py $<TARGET_FILE:list_view_on_screen>)
  set_tests_properties(platform_gui_list_view_on_screen PROPERTIES TIMEOUT 120)
endif()
