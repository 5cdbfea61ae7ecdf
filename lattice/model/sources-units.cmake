# Unit conversion of the resource tables, model queries and state checks.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataChecks.cpp
)
