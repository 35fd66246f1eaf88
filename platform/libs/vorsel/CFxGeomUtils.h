// Geometry helpers that the system services hand out (GetGeomUtils); the render library supplies
// the implementation, CFxGeomUtilsImpl.
#pragma once

class CFxGeomUtils {
public:
    virtual ~CFxGeomUtils() = default;
};

class CFxGeomUtilsImpl : public CFxGeomUtils {};
