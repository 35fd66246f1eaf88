/*
 * Maps message codes to texts and builds the SDK's exceptions from them. Formatting goes through
 * odFormatMessageV, which calls the function held in g_textFunc or, when that is null, formats
 * from the built-in table. An OdError made with a description keeps it; one made from a bare code
 * looks its text up when description is called, so the wording follows the source installed at
 * that moment.
 */
#include "OdError.h"

#include "OdRxClass.h"

#include <atomic>
#include <cstdio>

namespace {

struct MessageText {
    unsigned int code;
    const char* text;
};

// Searched from the top by code, so the order carries no meaning as long as codes are not
// repeated. A text may hold printf marks; the last one takes two wide strings.
const MessageText kBuiltInTexts[] = {
    {eOk, "No error"},
    {eNotImplemented, "Not implemented"},
    {eDuplicateLayoutName, "Duplicate layout name"},
    {eNotImplementedYet, "Not implemented yet"},
    {eNotApplicable, "Not Applicable"},
    {eInvalidInput, "Invalid input"},
    {eAmbiguousInput, "Ambiguous input"},
    {eInvalidIndex, "Invalid index"},
    {eKeyNotFound, "Key not found"},
    {eDuplicateKey, "Duplicate key"},
    {eDuplicateRecordName, "Duplicate record name"},
    {eOutOfMemory, "Out of memory"},
    {eNullObjectPointer, "Null object pointer"},
    {eNullObjectId, "Null object Id"},
    {eNotThatKindOfClass, "Not that kind of class"},
    {eInvalidResBuf, "Invalid result buffer"},
    {eInvalidDxfCode, "Invalid DXF code"},
    {eWasErased, "Object was erased"},
    {eWasOpenForRead, "Object was open for read"},
    {eWasOpenForWrite, "Object was open for write"},
    {eNotOpenForWrite, "Object is not open for write"},
    {eNotOpenForRead, "Object is not open for read"},
    {eAlreadyInDb, "Object is already in a database"},
    {eNotInDatabase, "Object is not in a database"},
    {eNoDatabase, "No database"},
    {eWrongDatabase, "Wrong database"},
    {eInvalidOpenState, "Invalid open state"},
    {ePermanentlyErased, "Object was permanently erased"},
    {eLockViolation, "Lock violation"},
    {eFileNotFound, "File not found"},
    {eInvalidExtents, "Invalid Extents"},
    {eEndOfFile, "Unexpected end of file"},
    {eFileAccessErr, "File access error"},
    {eCantOpenFile, "Can't open file"},
    {eFileWriteError, "File write error"},
    {eFileInternalErr, "Internal file error"},
    {eNoFileName, "No filename"},
    {eInvalidFileVersion, "Invalid file version"},
    {eDwgCRCError, "CRC does not match"},
    {eInvalidKey, "Invalid key"},
    {eInvalidDwgVersion, "Invalid drawing version"},
    {eModuleNotFound, "Module not found"},
    {eUnsupportedFileVersion, "Unsupported drawing file version"},
    {eNotValidDrawingFile, "Not a valid drawing file"},
    {eNoPassword, "A password is required"},
    {eInvalidPassword, "Invalid password"},
    {eEarlierVersionObjects, "Drawing holds objects of an earlier version"},
    {eUserBreak, "Cancelled by the user"},
    {eBadDxfSequence, "Bad DXF sequence"},
    {eInvalidRegApp, "Invalid RegApp"},
    {eIteratorDone, "Iterator done"},
    {eNullExtents, "Null Extents"},
    {eNotInitializedYet, "Not initialized yet"},
    {eGuidNoAddress, "eGuidNoAddress"},
    {eExtendedError, "Extended error"},
    {sidNotThatKindOfClass, "Object of class %ls can't be cast to %ls."},
};

std::atomic<OdMessageTextFunc> g_textFunc{nullptr};

OdString className(const OdRxClass* c) {
    return c ? c->name() : OdString("(unregistered)");
}

} // namespace

OdString odBuiltInMessageText(unsigned int code) {
    for (const MessageText& t : kBuiltInTexts)
        if (t.code == code)
            return OdString(t.text);
    return OdString();
}

OdString odFormatBuiltInMessage(unsigned int code, va_list* args) {
    // A code past the table range gives a text that names it, printed as signed: 0xFFFFFFFF shows
    // as -1. A code within range but without an entry gives an empty string instead.
    if (code >= sidMessageTableSize) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Unknown message (code: %d)", static_cast<int>(code));
        return OdString(buf);
    }
    OdString text = odBuiltInMessageText(code);
    // The format is a temporary copy because formatV writes its result into text itself. Without
    // args the marks stay in the text as they are. The caller's va_list is used up by this call
    // and cannot be read again.
    if (args && !text.isEmpty())
        text.formatV(OdString(text).c_str(), *args);
    return text;
}

OdMessageTextFunc odSetMessageTextFunc(OdMessageTextFunc func) {
    return g_textFunc.exchange(func);
}

OdMessageTextFunc odMessageTextFunc() {
    return g_textFunc.load();
}

OdString odFormatMessageV(unsigned int code, va_list* args) {
    // Loaded once, so the test and the call see the same pointer even if another thread resets it
    // in between.
    OdMessageTextFunc func = g_textFunc.load();
    return func ? func(code, args) : odFormatBuiltInMessage(code, args);
}

OdString odFormatMessage(unsigned int code, ...) {
    va_list args;
    va_start(args, code);
    OdString text = odFormatMessageV(code, &args);
    va_end(args);
    return text;
}

OdError::OdError(OdResult code) : m_code(code) {}

// The text is held through a shared pointer to const, so copies of the exception share one string.
OdError::OdError(const OdString& description)
    : m_code(eExtendedError), m_description(std::make_shared<const OdString>(description)) {}

OdError::OdError(OdResult code, const OdString& description)
    : m_code(code), m_description(std::make_shared<const OdString>(description)) {}

OdError::OdError(OdResult code, const OdString& description, const OdErrorContext& context)
    : m_code(code), m_description(std::make_shared<const OdString>(description)),
      m_context(std::make_shared<const OdErrorContext>(context)) {}

OdString OdError::description() const {
    // Tests for a stored text, not for a non-empty one: an error made with an empty description
    // returns that empty string.
    if (m_description)
        return *m_description;
    return odFormatMessageV(static_cast<unsigned int>(m_code), nullptr);
}

// Formats the text at once, while the name temporaries behind the c_str pointers still exist. With
// a null object class and a wanted class named X, the built-in text reads: Object of class
// (unregistered) can't be cast to X.
OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* objectClass,
                                                       const OdRxClass* wantedClass)
    : OdError(eNotThatKindOfClass, odFormatMessage(sidNotThatKindOfClass, className(objectClass).c_str(),
                                                   className(wantedClass).c_str())) {}

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}
