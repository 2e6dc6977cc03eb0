# The fake run-time PDF library of the document tests, complete and with one function missing.
foreach(variant complete incomplete)
  add_library(fake_quickpdf_${variant} MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_quickpdf/FakeQuickPdf.c)
  set_target_properties(fake_quickpdf_${variant} PROPERTIES C_VISIBILITY_PRESET hidden)
  # It renders pages onto the cairo context it is handed.
  target_link_libraries(fake_quickpdf_${variant} PRIVATE PkgConfig::cairo)
endforeach()
target_compile_definitions(fake_quickpdf_incomplete PRIVATE FAKE_QUICKPDF_INCOMPLETE)
if(TARGET test_document)
  add_dependencies(test_document fake_quickpdf_complete fake_quickpdf_incomplete)
  target_compile_definitions(test_document PRIVATE
    FAKE_QUICKPDF="$<TARGET_FILE:fake_quickpdf_complete>"
    FAKE_QUICKPDF_INCOMPLETE="$<TARGET_FILE:fake_quickpdf_incomplete>")
endif()
