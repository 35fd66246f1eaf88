#pragma once
// Exceptions through which editor input ends a command: cancel by the user, or a keyword chosen
// where a value was asked for.

#include "OdString.h"

class OdEdException {
public:
    virtual ~OdEdException() = default;
};

class OdEdCancel : public OdEdException {};

class OdEdKeyword : public OdEdException {
public:
    OdEdKeyword(int index, const OdString& keyword) : m_index(index), m_keyword(keyword) {}
    int keywordIndex() const { return m_index; }
    const OdString& keyword() const { return m_keyword; }

private:
    int m_index;
    OdString m_keyword;
};
