// The run-time classes that the start-up stage registers with the SDK, in groups
// registered at different points of start-up; shutdown removes each group in the
// reverse order of its registration.
#pragma once

enum class FxClassGroup {
    kCore,           // views, devices, databases and their reactors
    kEditor,         // the editor and its reactor, the geometry clipper
    kViewExtensions, // the protocol extensions of views and viewports
    kTransform,      // the graphics transformation
};

// Registers the classes of the group in order; an OdError (a class registered
// twice) passes to the caller after the classes before it are registered.
void RegisterClassGroup(FxClassGroup group);
// Removes the classes of the group, the last registered first. A class that is not
// registered raises its OdError after the others have been removed.
void UnregisterClassGroup(FxClassGroup group);
