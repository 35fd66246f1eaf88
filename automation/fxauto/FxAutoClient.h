// The automation client behind fxauto: attaches to the running program's
// application object (or creates one through its class object), runs
// statements on it and prints one line each, or listens to its events.
#pragma once

#include "FxAtlBase.h"
#include "FxAutoStatement.h"

#include <QStringList>
#include <QTextStream>

// "error 0x…" for a code, followed by the program's words on what failed where it gave some, else
// a few words on what the code means where fxauto knows it.
QString FxAutoErrorText(HRESULT hr, const QString& description = QString());

class FxAutoClient {
public:
    explicit FxAutoClient(QTextStream& out) : m_out(out) {}

    // GetActiveObject, or CoCreateInstance for a local server with `create`.
    HRESULT Attach(bool create);
    // Runs the statements in order; stops at the first failure, printing
    // "error 0x…: words" for it, and at a request answered without a value
    // (S_FALSE), printing that no value was given.
    HRESULT Run(const QStringList& statements);
    // Advises an event sink, prints "ready", then one line per event
    // ("BeginCommand LINE") until `count` events have come; RPC_E_DISCONNECTED
    // when the server goes away first.
    HRESULT Listen(int count);

    void PrintError(HRESULT hr, const QString& description = QString());

private:
    // The failing member's words, where it gave some, go to *description.
    HRESULT RunOne(const FxAutoStatement& statement, VARIANT* result, QString* description);

    QTextStream& m_out;
    CComPtr<IDispatch> m_application;
};
