#pragma once
// Assertions of the SDK: a failed one goes to the installed hook, or to the standard error stream
// when there is none. The program goes on in both cases.

typedef void (*OdAssertFuncType)(const char* expression, const char* fileName, int lineNumber);

// Installs the hook (null removes it) and returns the previous one.
OdAssertFuncType odSetAssertFunc(OdAssertFuncType func);
void odAssert(const char* expression, const char* fileName, int lineNumber);

#define ODA_ASSERT(exp) ((exp) ? (void)0 : odAssert(#exp, __FILE__, __LINE__))
