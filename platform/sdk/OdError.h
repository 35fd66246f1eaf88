#pragma once
// The exception type of the SDK: a result code with a text. The text comes from the system
// services once they are installed, otherwise from the runtime's built-in English table.

#include "OdResult.h"
#include "OdString.h"

#include <cstdarg>
#include <memory>

class OdRxClass;

// Where an error arose, for errors whose handling depends on their source: the module that
// raised it and a kind of the module's own numbering.
class OdErrorContext {
public:
    OdErrorContext(const OdString& moduleName, int kind) : m_moduleName(moduleName), m_kind(kind) {}
    const OdString& moduleName() const { return m_moduleName; }
    int kind() const { return m_kind; }

private:
    OdString m_moduleName;
    int m_kind;
};

class OdError {
public:
    explicit OdError(OdResult code);
    // An error with its own text; the code is eExtendedError.
    explicit OdError(const OdString& description);
    OdError(OdResult code, const OdString& description);
    OdError(OdResult code, const OdString& description, const OdErrorContext& context);
    virtual ~OdError() = default;

    OdResult code() const { return m_code; }
    OdString description() const;
    // The source of the error; null for an error raised without one.
    const OdErrorContext* context() const { return m_context.get(); }

private:
    OdResult m_code;
    std::shared_ptr<const OdString> m_description;
    std::shared_ptr<const OdErrorContext> m_context;
};

// Raised when an object is not of the class a caller asked for.
class OdError_NotThatKindOfClass : public OdError {
public:
    OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass);
    OdError_NotThatKindOfClass();
};

// Supplies the text of a message code; args is null when the caller passes no arguments.
typedef OdString (*OdMessageTextFunc)(unsigned int code, va_list* args);

// Installs the source of message texts (null restores the built-in table); returns the previous one.
OdMessageTextFunc odSetMessageTextFunc(OdMessageTextFunc func);
OdMessageTextFunc odMessageTextFunc();

// The text of a message code from the installed source, formatted over the arguments.
OdString odFormatMessage(unsigned int code, ...);
OdString odFormatMessageV(unsigned int code, va_list* args);
// The built-in English source text of a code, unformatted; empty for a code without one.
OdString odBuiltInMessageText(unsigned int code);
// The built-in texts formatted over the arguments, the way the installed source is used.
OdString odFormatBuiltInMessage(unsigned int code, va_list* args);
