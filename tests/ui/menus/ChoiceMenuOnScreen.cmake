# A choice menu on a virtual X screen through the SDL host, picked with real pointer events
# (xvfb-run and xdotool, scripts/packages/gui.txt).
add_executable(choice_menu_on_screen ${CMAKE_CURRENT_LIST_DIR}/programs/ChoiceMenuOnScreen.cpp)
target_link_libraries(choice_menu_on_screen PRIVATE ui)
if(TARGET test_ui)
  add_dependencies(test_ui choice_menu_on_screen)
  add_test(NAME ui_choice_menu_on_screen
           COMMAND xvfb-run -a -s "-noreset -screen 0 800x600x24" ${VEK_PYTHON3}
                   ${CMAKE_CURRENT_LIST_DIR}/choice_menu_on_screen.py $<TARGET_FILE:choice_menu_on_screen>)
  set_tests_properties(ui_choice_menu_on_screen PROPERTIES TIMEOUT 120)
endif()
