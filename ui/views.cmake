# The Qt 6 views over the windowless models, and the program `korvena`.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

file(GLOB KORVENA_VIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
list(FILTER KORVENA_VIEW_SOURCES EXCLUDE REGEX "/main\\.cpp$")
set(KORVENA_QRC ${PROJECT_SOURCE_DIR}/resources/resources.qrc)
if(EXISTS ${KORVENA_QRC})
  list(APPEND KORVENA_VIEW_SOURCES ${KORVENA_QRC})
endif()

add_library(korvena_ui STATIC ${KORVENA_VIEW_SOURCES})
target_include_directories(korvena_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvena_ui PUBLIC korvena_models Qt6::Widgets Qt6::Svg)
if(EXISTS ${KORVENA_QRC})
  target_compile_definitions(korvena_ui PRIVATE KORVENA_HAVE_RESOURCES)
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_executable(korvena ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(korvena PRIVATE korvena_ui)
  install(TARGETS korvena RUNTIME DESTINATION bin)
endif()

# Desktop integration: the menu entry, its icon and the shipped catalogue.
# The program itself opens "Korvena.ini" and "BaseCores.txt" in its current
# folder; the installed catalogue is the copy a new working folder starts from.
if(TARGET korvena)
  # The menu starts the program through a launcher that enters the working folder.
  set(KORVENA_BIN_DIR ${CMAKE_INSTALL_PREFIX}/bin)
  set(KORVENA_SHARE_DIR ${CMAKE_INSTALL_PREFIX}/share/korvena)
  configure_file(${PROJECT_SOURCE_DIR}/resources/korvena-start.in ${CMAKE_CURRENT_BINARY_DIR}/korvena-start @ONLY)
  install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/korvena-start DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/korvena.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/korvena.svg DESTINATION share/icons/hicolor/scalable/apps)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/BaseCores.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/data/BaseCores.txt DESTINATION share/korvena)
  endif()
endif()
