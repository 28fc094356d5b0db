// The player module's load alone, for the start-up comparison: a program linked as the program is,
// so that the module finds in it what it finds in the program, which loads the module and ends.
#include <cstdio>

#include <dlfcn.h>

int main()
{
    if (!::dlopen(ZF_PLAYER_MODULE, RTLD_NOW | RTLD_LOCAL)) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    return 0;
}
