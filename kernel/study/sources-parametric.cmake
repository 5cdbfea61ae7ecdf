# Parametric-study records.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParametricStudy.h
)
