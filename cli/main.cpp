#include <cstdio>

int main()
{
    std::puts("zenkel-cli");
    return 0;
}
