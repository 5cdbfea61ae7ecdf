// The kernel library; its classes are added area by area.
