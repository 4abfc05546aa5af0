# render-pictures: the program's SVG pictures drawn into pixel files at build time
# (ui/views.cmake runs it for every picture). Qt Gui and Svg only.
if(TARGET Qt6::Gui AND TARGET Qt6::Svg)
  add_executable(render-pictures ${CMAKE_CURRENT_LIST_DIR}/render_pictures.cpp ${PROJECT_SOURCE_DIR}/ui/dialog_units.cpp
  ${PROJECT_SOURCE_DIR}/ui/picture_file.cpp)
  target_include_directories(render-pictures PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(render-pictures PRIVATE Qt6::Gui Qt6::Svg)
endif()
