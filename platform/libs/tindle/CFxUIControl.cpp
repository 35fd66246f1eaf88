#include "CFxUIControl.h"

CFxUIControl::~CFxUIControl() = default;
