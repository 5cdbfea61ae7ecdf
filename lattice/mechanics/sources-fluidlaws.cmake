target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CrackJointCoupling.cpp
)
