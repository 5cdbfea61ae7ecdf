# Checks of a model description and of a batch step before a run. The cube
# models come from the lattice tests' fixtures.
dravo_add_test(NAME validation_tests
  SOURCES
    validation/ModelValidationTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET validation_tests)
  target_include_directories(validation_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
