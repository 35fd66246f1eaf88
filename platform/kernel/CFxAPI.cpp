#include "CFxAPI.h"

int CFxAPI::GetPointKVT(const OdGePoint3d& point, double* target) {
    if (!target)
        return -5001;
    target[0] = point.x;
    target[1] = point.y;
    target[2] = point.z;
    return 5100;
}
