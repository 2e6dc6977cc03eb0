# Peer libraries of the benchmarks, linked to the benchmark that measures against them.

# bench_Md5: OpenSSL's MD5.
find_package(OpenSSL REQUIRED)
target_link_libraries(bench_Md5 PRIVATE OpenSSL::Crypto)

# bench_pdf: cairo's PDF surface.
if(NOT TARGET PkgConfig::cairo)
  pkg_check_modules(cairo REQUIRED IMPORTED_TARGET GLOBAL cairo)
endif()
target_link_libraries(bench_pdf PRIVATE PkgConfig::cairo)
