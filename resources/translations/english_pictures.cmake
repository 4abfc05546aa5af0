# The topology pictures carry words ("Управление", "Uпит"): their English
# copies, made from the SVG sources at configure time, named <name>-en.svg.
# Sets KORVENA_ENGLISH_SVG_PICTURES to the copies' paths.
set(KORVENA_ENGLISH_SVG_PICTURES "")
foreach(name scheme-full-bridge scheme-half-bridge scheme-push-pull)
  set(source ${PROJECT_SOURCE_DIR}/resources/${name}.svg)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} svg)
  # The gate drive inputs and the supply rails, as an English data sheet labels them.
  string(REPLACE ">Управление<" ">Drive<" svg "${svg}")
  string(REPLACE "Uпит" "Vin" svg "${svg}")
  set(copy ${PROJECT_BINARY_DIR}/english-pictures/${name}-en.svg)
  file(CONFIGURE OUTPUT ${copy} CONTENT "${svg}" @ONLY)
  list(APPEND KORVENA_ENGLISH_SVG_PICTURES ${copy})
endforeach()
