# Peer libraries of the benchmarks, each linked to the benchmark that measures against it.
find_package(nlohmann_json REQUIRED)
find_package(RapidJSON REQUIRED)
target_link_libraries(bench_json PRIVATE nlohmann_json::nlohmann_json)
target_include_directories(bench_json SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
