# The material table of the model, built from the model description.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlobalMaterials.cpp
)
