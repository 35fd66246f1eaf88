// The process-wide application object: made at start-up and entered into the
// running-object table, handed to the rest of the program, and revoked at
// shutdown. A process started for embedding has none.
#pragma once

#include "FxComTypes.h"

class CFxAcadApplication;
class IAcadDocuments;
class IDispatch;

// The process-wide application object without a reference, or null.
CFxAcadApplication* GetFxAcadApplication();
// Creates the object and enters it strongly under CLSID_AcadApplication.
void RegisterAcadApplication();
// Removes the entry and releases the program's reference.
void RevokeAcadApplication();
// The object's IDispatch with a reference for the caller, or null.
IDispatch* GetAcadApplicationDispatch();
// The class object through which clients create further application objects.
HRESULT CreateAcadApplicationClassObject(IUnknown** classObject);

// How every application object makes its documents collection; the program installs the
// collection's factory before the first application object is made. Without one, application
// objects have no documents.
using FxAcadDocumentsFactory = HRESULT (*)(IAcadDocuments** documents);
void SetFxAcadDocumentsFactory(FxAcadDocumentsFactory factory);
FxAcadDocumentsFactory GetFxAcadDocumentsFactory();

// How every application object makes its other children, which live in later folders. A child
// without a factory is not made, and its getter fails with E_FAIL.
enum class FxAcadChild { Preferences, MenuBar, MenuGroups };
using FxAcadChildFactory = HRESULT (*)(IDispatch** child);
void SetFxAcadChildFactory(FxAcadChild child, FxAcadChildFactory factory);
FxAcadChildFactory GetFxAcadChildFactory(FxAcadChild child);

// Whether the process was started for embedding; the program installs its
// start-up switch here (unset counts as a normal start).
void SetFxAcadEmbeddingQuery(bool (*isEmbedding)());
