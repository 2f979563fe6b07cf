#include <cstdio>

// Placeholder entry point until the application shell lands.
int main(int argc, char **argv)
{
    std::fprintf(stderr, "PELIX Version 1.5\n"
                         "The debugger's user interface is not built yet; "
                         "only the test suite runs at this stage.\n");
    return 1;
}
