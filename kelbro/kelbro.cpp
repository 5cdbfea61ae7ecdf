// The GUI base library; its classes are added with the interface.
