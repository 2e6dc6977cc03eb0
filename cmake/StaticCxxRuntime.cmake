# vek links the C++ runtime (libstdc++, libgcc) into itself in the optimised builds: no other library
# of the program needs them, and as shared libraries their whole symbol tables are read and their
# own relocations resolved at every start (about half a megabyte resident, some 10 ms), where the
# program takes only the parts it calls, placed with its own code (cmake/TextOrder.cmake). The
# sanitizer, fuzz and debug builds keep the shared runtime the sanitizers expect.
option(VEK_STATIC_CXX_RUNTIME "Link the C++ runtime into vek in the optimised builds" ON)

# vek_link_cxx_runtime_statically(TARGET)
function(vek_link_cxx_runtime_statically target)
  if(VEK_STATIC_CXX_RUNTIME AND VEK_SHIPPING_BUILD)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
