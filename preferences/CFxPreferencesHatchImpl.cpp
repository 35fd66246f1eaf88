#include "CFxPreferencesHatchImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order; the field is saved as an integer.
#define FX_PREFERENCES_HATCH_KEYS(X) X(std::uint16_t, DefaultGradientColor, 1, true)

FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesHatchImpl, FX_PREFERENCES_HATCH_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesHatchImpl, FX_PREFERENCES_HATCH_KEYS, u"preferences_hatch")
