# Run with SOURCE_DATE_EPOCH=1379332639 (16 September 2013, 11:57:19 UTC) in
# the environment: the build stamp must come from it, not from the clock.
include("${CMAKE_CURRENT_LIST_DIR}/../BuildStamp.cmake")
norvale_build_stamp(date time)
if(NOT date STREQUAL "09-16-2013" OR NOT time STREQUAL "11:57:19")
  message(FATAL_ERROR "build stamp '${date} ${time}', want '09-16-2013 11:57:19'")
endif()
