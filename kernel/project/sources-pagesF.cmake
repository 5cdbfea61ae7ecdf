# Project file reading: the parametric-study pages and the merge files.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseParametricStudy.cpp
)
