# The program that the deferred GnuTLS initialisation's test starts, built like vek.
pkg_check_modules(GNUTLS REQUIRED IMPORTED_TARGET gnutls)
add_executable(gnutls_init_probe ${CMAKE_CURRENT_LIST_DIR}/programs/GnutlsInitProbe.cpp)
target_link_libraries(gnutls_init_probe PRIVATE PkgConfig::GNUTLS)
vek_defer_gnutls_init(gnutls_init_probe)
add_dependencies(test_terminal gnutls_init_probe)
target_compile_definitions(test_terminal PRIVATE GNUTLS_INIT_PROBE="$<TARGET_FILE:gnutls_init_probe>")
