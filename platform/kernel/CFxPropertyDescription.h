#pragma once
// One property of a class: its name and category, its type, how to read it from an object and,
// unless it is read-only, how to write it. The sub-item picks a vertex, control or fit point of
// properties that have several; other properties ignore it.

#include "CFxPropertyType.h"
#include "CFxString.h"
#include "CFxVariant.h"

#include <QIcon>

#include <functional>

class OdDbObject;

class CFxPropertyDescription {
public:
    // What SetValue answers when it wrote the value.
    enum { kWritten = 5100, kRefused = 5101 };

    using Getter = std::function<CFxVariant(const OdDbObject* object, int subItem)>;
    // False when the value does not fit (wrong kind, out of range, unknown name).
    using Setter = std::function<bool(OdDbObject* object, const CFxVariant& value, int subItem)>;

    CFxPropertyDescription(const CFxString& name, const CFxString& category, const CFxPropertyType& type,
                           Getter getter, Setter setter = Setter())
        : m_name(name), m_category(category), m_type(type), m_getter(std::move(getter)),
          m_setter(std::move(setter)) {}

    const CFxString& GetName() const { return m_name; }
    const CFxString& GetCategory() const { return m_category; }
    const CFxPropertyType& GetPropertyType() const { return m_type; }
    QIcon GetIcon() const { return QIcon(); }
    // Empty for a null object.
    CFxVariant GetValue(const OdDbObject* object, int subItem = -1) const;
    bool IsReadOnly(const OdDbObject* /*object*/) const { return !m_setter; }
    // kWritten when the value was written; another number when it was refused (read-only, no
    // object, a value that does not fit, an object not open for writing).
    int SetValue(OdDbObject* object, const CFxVariant& value, int subItem = -1) const;

private:
    CFxString m_name;
    CFxString m_category;
    CFxPropertyType m_type;
    Getter m_getter;
    Setter m_setter;
};
