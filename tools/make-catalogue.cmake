# make-catalogue: data/BaseCores.txt from the survey table data/cores.csv.
# Standard library and the core database only, no Qt.
if(TARGET korvena_coredb)
  add_executable(make-catalogue ${CMAKE_CURRENT_LIST_DIR}/make-catalogue/make_catalogue.cpp)
  target_include_directories(make-catalogue PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(make-catalogue PRIVATE korvena_coredb korvena_engine)

  # cmake --build <dir> --target catalogue rewrites data/BaseCores.txt.
  add_custom_target(catalogue
    COMMAND make-catalogue ${PROJECT_SOURCE_DIR}/data/cores.csv ${PROJECT_SOURCE_DIR}/data/BaseCores.txt
    DEPENDS make-catalogue
    COMMENT "Writing data/BaseCores.txt from data/cores.csv"
    VERBATIM)
endif()
