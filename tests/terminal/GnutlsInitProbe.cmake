# The program that the deferred GnuTLS initialisation's test starts: built like vek, with a library
# that reads the variable at load as GnuTLS does.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GNUTLS REQUIRED IMPORTED_TARGET gnutls)
add_library(load_time_variable SHARED ${CMAKE_CURRENT_LIST_DIR}/programs/LoadTimeVariable.cpp)
add_executable(gnutls_init_probe ${CMAKE_CURRENT_LIST_DIR}/programs/GnutlsInitProbe.cpp
                                 ${PROJECT_SOURCE_DIR}/terminal/DeferredGnutlsInit.cpp)
target_include_directories(gnutls_init_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(gnutls_init_probe PRIVATE load_time_variable PkgConfig::GNUTLS)
target_link_options(gnutls_init_probe PRIVATE -Wl,--export-dynamic-symbol=secure_getenv)
add_dependencies(test_terminal gnutls_init_probe)
target_compile_definitions(test_terminal PRIVATE GNUTLS_INIT_PROBE="$<TARGET_FILE:gnutls_init_probe>")

# Printing through CUPS (and so GnuTLS) with GnuTLS's initialisation at load skipped, as in vek.
add_test(NAME PrinterDcWithGnutlsInitDeferred.SendsItsSheetsAsOnePdfWithTheJobsSettings
         COMMAND test_platform_gui --gtest_filter=PrinterDc.SendsItsSheetsAsOnePdfWithTheJobsSettings)
set_tests_properties(PrinterDcWithGnutlsInitDeferred.SendsItsSheetsAsOnePdfWithTheJobsSettings
                     PROPERTIES ENVIRONMENT GNUTLS_NO_IMPLICIT_INIT=1 TIMEOUT 300)
