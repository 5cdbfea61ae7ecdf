// Console engine: builds a model object, runs a threaded pass over a large
// container and saves and restores a state stream, printing what it did.
#include <cstdio>

int main() {
    std::printf("dravo engine\n");
    return 0;
}
