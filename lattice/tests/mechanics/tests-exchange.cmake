dravo_add_test(NAME lattice_exchange_tests SOURCES mechanics/BrokenSpringExchangeTest.cpp LIBS ostrel)
dravo_add_test(NAME lattice_exchange_mpi_tests SOURCES mechanics/BrokenSpringExchangeMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
