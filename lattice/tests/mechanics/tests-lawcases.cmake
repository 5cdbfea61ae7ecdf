# One tester for the contact, joint-spring and flat-joint laws, reading its
# cases from the case files beside it.
dravo_add_test(NAME lattice_lawcase_tests
  SOURCES
    mechanics/LawCasesTest.cpp
  LIBS ostrel)
if(TARGET lattice_lawcase_tests)
  target_compile_definitions(lattice_lawcase_tests PRIVATE
    DRAVO_LAW_CASES_DIR="${CMAKE_CURRENT_LIST_DIR}/cases")
endif()
