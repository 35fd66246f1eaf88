# The libraries of the project point downward only: a library links the libraries below it, never
# one that links it back. A static library in a cycle links only by listing the cycle several
# times, and its parts then depend on the order the linker happens to meet them. The check runs at
# configure time over the link lists of every library the project builds, and a cycle stops the
# configure with the path it takes.

# Every target made in the folder and the folders below it.
function(fx_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    fx_collect_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's libraries that the target links, from its own and its interface link lists;
# generator expressions that only wrap a target name count as that target.
function(fx_linked_libraries target libraries out)
  get_target_property(type ${target} TYPE)
  set(lists INTERFACE_LINK_LIBRARIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND lists LINK_LIBRARIES)
  endif()
  set(linked)
  foreach(property IN LISTS lists)
    get_target_property(items ${target} ${property})
    if(NOT items)
      continue()
    endif()
    foreach(item IN LISTS items)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item IN_LIST libraries AND NOT item STREQUAL target)
        list(APPEND linked ${item})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  set(${out} ${linked} PARENT_SCOPE)
endfunction()

# Depth-first walk over the link lists (FX_LINKS_<name>, global): a library's state is "walking"
# while the walk is inside it and "done" after; meeting a library that is still "walking" closes a
# cycle.
function(fx_walk_links name path)
  set_property(GLOBAL PROPERTY FX_STATE_${name} walking)
  get_property(links GLOBAL PROPERTY FX_LINKS_${name})
  foreach(next IN LISTS links)
    get_property(state GLOBAL PROPERTY FX_STATE_${next})
    if(state STREQUAL "walking")
      set(cycle ${path} ${name})
      list(FIND cycle ${next} from)
      list(SUBLIST cycle ${from} -1 cycle)
      list(APPEND cycle ${next})
      string(REPLACE ";" " -> " cycle "${cycle}")
      message(FATAL_ERROR "The libraries link each other in a cycle: ${cycle}. A library links only "
                          "the libraries below it: move what both need into a lower library, or let "
                          "the lower one own an interface that the upper one implements.")
    elseif(NOT state STREQUAL "done")
      fx_walk_links(${next} "${path};${name}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY FX_STATE_${name} done)
endfunction()

function(fx_check_link_order)
  fx_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(libraries)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  foreach(library IN LISTS libraries)
    fx_linked_libraries(${library} "${libraries}" links)
    set_property(GLOBAL PROPERTY FX_LINKS_${library} ${links})
  endforeach()
  foreach(library IN LISTS libraries)
    get_property(state GLOBAL PROPERTY FX_STATE_${library})
    if(NOT state STREQUAL "done")
      fx_walk_links(${library} "")
    endif()
  endforeach()
endfunction()
