# Two message boxes on a virtual X screen through the SDL host, answered with a real key and a real
# click (xvfb-run and xdotool, scripts/packages/gui.txt).
add_executable(message_box_on_screen ${CMAKE_CURRENT_LIST_DIR}/programs/MessageBoxOnScreen.cpp)
target_link_libraries(message_box_on_screen PRIVATE ui)
if(TARGET test_ui)
  add_dependencies(test_ui message_box_on_screen)
  add_test(NAME ui_message_box_on_screen
           COMMAND xvfb-run -a -s "-noreset -screen 0 800x600x24" ${VEK_PYTHON3}
                   ${CMAKE_CURRENT_LIST_DIR}/message_box_on_screen.py $<TARGET_FILE:message_box_on_screen>)
  set_tests_properties(ui_message_box_on_screen PROPERTIES TIMEOUT 120)
endif()
