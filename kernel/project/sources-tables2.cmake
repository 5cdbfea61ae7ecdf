# Project file reading: the design libraries among the static tables.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseDesignTables.cpp
)
