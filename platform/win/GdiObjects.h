#pragma once
// The drawing objects a process holds (device contexts obtained or created,
// bitmaps created), counted as the system counts them, so that a handler that
// forgets to release one can be caught.

namespace platform {

int GetGdiObjectCount();
// Called by the drawing objects themselves as they acquire (+1) and release (-1).
void CountGdiObject(int nDelta);

} // namespace platform
