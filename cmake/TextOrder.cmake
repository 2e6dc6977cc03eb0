# The functions that run while vek starts, idles and takes a card stand together at the start of
# its code: the kernel maps a program's code in pieces around each page it runs, so code that
# runs spread over the whole text makes nearly all of it resident. The list is
# cmake/vek-text-order.txt (mangled names, one a line; bench/memory/text-order.sh writes it anew
# from a run of the program). A name no longer in the program is passed over, a new function
# lands behind the listed ones: a list gone stale costs resident memory, never correctness.
# Needs every function in a section of its own and lld's symbol ordering; only in the optimised
# builds (the sanitizer, fuzz and debug builds run other code anyway).
option(VEK_TEXT_ORDER "Group the code run at start-up at the start of vek's text (needs ld.lld)" ON)

set(VEK_TEXT_ORDER_FILE ${CMAKE_CURRENT_LIST_DIR}/vek-text-order.txt)
set(VEK_TEXT_ORDER_ACTIVE OFF)
if(VEK_TEXT_ORDER AND VEK_SHIPPING_BUILD)
  find_program(VEK_LLD ld.lld)
  if(VEK_LLD)
    set(VEK_TEXT_ORDER_ACTIVE ON)
    add_compile_options(-ffunction-sections)
  else()
    message(STATUS "ld.lld not found: vek's text keeps the compiler's order")
  endif()
endif()

# vek_order_text(TARGET): links the program with lld along the list.
function(vek_order_text target)
  if(NOT VEK_TEXT_ORDER_ACTIVE)
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${VEK_TEXT_ORDER_FILE}"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VEK_TEXT_ORDER_FILE})
endfunction()
