# The Qt 6 views over the windowless models, and the program `korvena`.
set(CMAKE_AUTOMOC ON)

file(GLOB KORVENA_VIEW_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
list(FILTER KORVENA_VIEW_SOURCES EXCLUDE REGEX "/main\\.cpp$")
# The pictures: every resources/*.svg drawn into plain pixels at build time by
# render-pictures (tools/render-pictures.cmake), the icon at each of its window
# sizes, and compiled in as ":/<name>.argb" (":/korvena-<side>.argb"). The
# program copies only the pictures it shows and needs neither SVG code nor an
# image decoder; the SVGs stay the sources.
set(KORVENA_PICTURE_DIR ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(KORVENA_ICON_SIDES 16 24 32 48 64)
file(GLOB KORVENA_SVG_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.svg)
set(KORVENA_PICTURE_QRC "")
if(KORVENA_SVG_PICTURES AND TARGET Qt6::Svg)
  set(qrc_files "")
  foreach(svg IN LISTS KORVENA_SVG_PICTURES)
    get_filename_component(name ${svg} NAME_WE)
    set(sides own)
    if(name STREQUAL "korvena")
      set(sides ${KORVENA_ICON_SIDES})
    endif()
    foreach(side IN LISTS sides)
      if(side STREQUAL "own")
        set(picture ${name}.argb)
        set(side_arg "")
      else()
        set(picture ${name}-${side}.argb)
        set(side_arg ${side})
      endif()
      add_custom_command(OUTPUT ${KORVENA_PICTURE_DIR}/${picture}
        COMMAND render-pictures ${svg} ${KORVENA_PICTURE_DIR}/${picture} ${side_arg}
        DEPENDS ${svg} render-pictures
        COMMENT "Drawing ${picture}"
        VERBATIM)
      string(APPEND qrc_files "    <file>${picture}</file>\n")
    endforeach()
  endforeach()
  set(KORVENA_PICTURE_QRC ${KORVENA_PICTURE_DIR}/resources.qrc)
  file(CONFIGURE OUTPUT ${KORVENA_PICTURE_QRC}
    CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n${qrc_files}  </qresource>\n</RCC>\n")
  # Stored as they are: inflating them cost more than copying them.
  qt6_add_resources(KORVENA_PICTURE_SOURCES ${KORVENA_PICTURE_QRC} OPTIONS -no-compress)
  list(APPEND KORVENA_VIEW_SOURCES ${KORVENA_PICTURE_SOURCES})
endif()

add_library(korvena_ui STATIC ${KORVENA_VIEW_SOURCES})
target_include_directories(korvena_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(korvena_ui PUBLIC korvena_models Qt6::Widgets PRIVATE korvena_version)
if(KORVENA_PICTURE_QRC)
  target_compile_definitions(korvena_ui PRIVATE KORVENA_HAVE_RESOURCES)
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_executable(korvena ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(korvena PRIVATE korvena_ui)
  install(TARGETS korvena RUNTIME DESTINATION bin)
endif()
