#include "platform/win/GdiObjects.h"

namespace platform {

namespace {
int g_nGdiObjects = 0; // drawing happens on the user-interface thread only
}

int GetGdiObjectCount()
{
    return g_nGdiObjects;
}

void CountGdiObject(int nDelta)
{
    g_nGdiObjects += nDelta;
}

} // namespace platform
