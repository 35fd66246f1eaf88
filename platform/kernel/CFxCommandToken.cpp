#include "CFxCommandToken.h"

#include <QString>

CFxCommandToken::CFxCommandToken(const CFxString& text, OdEdCommand* command, Kind kind)
    : m_text(text), m_command(command), m_kind(command || kind == kLISP ? kind : kUnresolved) {}

CFxString CFxCommandToken::GetCommandName() const {
    QString name = m_text.toQString().trimmed();
    while (!name.isEmpty() && (name[0] == '\'' || name[0] == '_' || name[0] == '.'))
        name.remove(0, 1);
    return CFxString(name);
}

bool CFxCommandToken::IsQuoted() const {
    return !m_text.isEmpty() && m_text[0] == u'\'';
}

bool CFxCommandToken::IsLISPRegisteredCommand() const {
    return m_command && m_command->groupName().find(OdString("LISP")) >= 0;
}
