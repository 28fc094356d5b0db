/*
 * Holds the one generator that rand() advances; its first draw gives 41.
 */
#include "platform/base/RandomGenerator.h"

namespace platform {

CRandomGenerator& GetRandomGenerator()
{
    static CRandomGenerator generator; // never reseeded
    return generator;
}

int rand()
{
    return GetRandomGenerator().Next();
}

} // namespace platform
