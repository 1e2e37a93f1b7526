# Puts the text-reading engine's folder (page/dist/ocr, made by the page's
# build) beside an executable: cmake -DDIN=... -DLA=... -P ocr.cmake.
# Files already there with the same time are not copied again, and files
# the page's build no longer makes are removed. Nothing happens when the
# page build made no such folder; the program then works without it.
if(NOT EXISTS "${DIN}/motor.mjs")
  return()
endif()
file(GLOB_RECURSE vechi RELATIVE "${LA}" "${LA}/*")
foreach(f ${vechi})
  if(NOT EXISTS "${DIN}/${f}")
    file(REMOVE "${LA}/${f}")
  endif()
endforeach()
file(COPY "${DIN}/" DESTINATION "${LA}")
