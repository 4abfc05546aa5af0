# korvena-calc: the main window's calculation from the command line, no GUI.
if(TARGET Qt6::Core AND TARGET korvena_models)
  add_executable(korvena-calc ${CMAKE_CURRENT_LIST_DIR}/korvena_calc.cpp)
  target_link_libraries(korvena-calc PRIVATE korvena_models korvena_version Qt6::Core)
  install(TARGETS korvena-calc RUNTIME DESTINATION bin)
endif()
