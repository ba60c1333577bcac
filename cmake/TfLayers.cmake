# The layers of DESIGN.md, by folder. scripts/check_layers.py holds the same
# table for the include check; keep the two alike.
#   kernel   Programma/kernel
#   core     Programma/core
#   model    drawing dxf fuselage hotwire preview3d cam cad, simulators/common
#            (each without its gui/ subfolder)
#   gui      ui, app, every gui/ subfolder, simulators/threeaxis|fouraxis
#   main     Programma/main
set(TF_MODEL_FOLDERS drawing dxf fuselage hotwire preview3d cam cad simulators/common)

# The folder of `dir` as written in includes ("core", "drawing/gui",
# "simulators/common") and the root it is relative to; empty outside the
# library folders.
function(tf_folder_of dir out_folder out_root)
  set(folder "")
  set(root "")
  foreach(candidate ${PROJECT_SOURCE_DIR}/Programma ${PROJECT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${candidate} ${dir})
    if(NOT rel MATCHES "^\\.\\." AND NOT rel STREQUAL "")
      if(candidate STREQUAL "${PROJECT_SOURCE_DIR}" AND NOT rel MATCHES "^simulators/")
        continue()
      endif()
      set(folder ${rel})
      set(root ${candidate})
      break()
    endif()
  endforeach()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_root} "${root}" PARENT_SCOPE)
endfunction()

# The layer of a library folder as tf_folder_of gives it.
function(tf_layer_of folder out)
  set(layer gui)
  if(folder MATCHES "(^|/)gui(/|$)")
    set(layer gui)
  elseif(folder MATCHES "^kernel(/|$)")
    set(layer kernel)
  elseif(folder MATCHES "^core(/|$)")
    set(layer core)
  elseif(folder MATCHES "^main(/|$)")
    set(layer main)
  else()
    foreach(model ${TF_MODEL_FOLDERS})
      if(folder STREQUAL model OR folder MATCHES "^${model}/")
        set(layer model)
      endif()
    endforeach()
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()
