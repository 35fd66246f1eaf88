#include "FxHistoryLine.h"

#include <QColor>
#include <QFont>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>

#include <utility>
#include <vector>

namespace {

struct Run {
    QString text;
    QTextCharFormat format;
};

// The character of an entity the prompts use; a null character for any other.
QChar Entity(QStringView name) {
    static const std::pair<const char*, char16_t> kNamed[] = {
        {"raquo", u'\u00BB'}, {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}};
    for (const auto& [entity, character] : kNamed)
        if (name == QLatin1String(entity))
            return QChar(character);
    if (name.size() > 1 && name.size() <= 6 && name.at(0) == QLatin1Char('#')) {
        bool ok = false;
        const uint code = name.mid(1).toString().toUInt(&ok);
        if (ok && code > 0x20 && code < 0xD800 && code != 0xA0)
            return QChar(char16_t(code));
    }
    return QChar();
}

// The format of an opening tag applied to the one in force; false for a tag not understood.
bool Open(QStringView tag, QTextCharFormat& format) {
    if (tag == QLatin1String("b")) {
        format.setFontWeight(QFont::Bold);
    } else if (tag == QLatin1String("i")) {
        format.setFontItalic(true);
    } else if (tag == QLatin1String("u")) {
        format.setFontUnderline(true);
    } else if (tag.startsWith(QLatin1String("font color=\"")) && tag.endsWith(QLatin1Char('"'))) {
        const QColor color(tag.mid(12, tag.size() - 13).toString());
        if (!color.isValid())
            return false;
        format.setForeground(color);
    } else {
        return false;
    }
    return true;
}

// The line as runs of text with their formats; false for markup or spacing not understood.
bool Parse(const QString& line, std::vector<Run>& runs) {
    // The formats in force: each opening tag pushes one, its closing tag pops it.
    std::vector<std::pair<QString, QTextCharFormat>> open{{QString(), QTextCharFormat()}};
    QString text;
    QChar previous = QLatin1Char(' ');
    auto endRun = [&] {
        if (!text.isEmpty())
            runs.push_back({text, open.back().second});
        text.clear();
    };
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('<')) {
            const int end = line.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                return false;
            const QStringView tag = QStringView(line).mid(i + 1, end - i - 1);
            i = end;
            if (tag == QLatin1String("br")) {
                // A line break within the line; blanks at either side of it would be dropped.
                // (The line separator counts as a blank for what follows.)
                if (previous == QLatin1Char(' '))
                    return false;
                text += QChar(QChar::LineSeparator);
                previous = QChar(QChar::LineSeparator);
                continue;
            }
            endRun();
            if (tag.startsWith(QLatin1Char('/'))) {
                const QStringView name = tag.mid(1);
                if (open.size() < 2 || name != open.back().first)
                    return false;
                open.pop_back();
            } else {
                QTextCharFormat format = open.back().second;
                if (!Open(tag, format))
                    return false;
                open.emplace_back(tag.left(tag.indexOf(QLatin1Char(' '))).toString(), format);
            }
            continue;
        }
        QChar character = c;
        if (c == QLatin1Char('&')) {
            const int end = line.indexOf(QLatin1Char(';'), i);
            character = end < 0 ? QChar() : Entity(QStringView(line).mid(i + 1, end - i - 1));
            if (character.isNull())
                return false;
            i = end;
        } else if (c.isSpace() && (c != QLatin1Char(' ') || previous.isSpace())) {
            // HTML would fold a run of blanks, or a leading one, into less.
            return false;
        }
        text += character;
        previous = character;
    }
    endRun();
    // A trailing blank or break would be dropped by HTML too.
    return open.size() == 1 && !previous.isSpace();
}

} // namespace

bool FxInsertMarkedLine(QTextCursor& cursor, const QString& line) {
    std::vector<Run> runs;
    if (!Parse(line, runs))
        return false;
    for (const Run& run : runs)
        cursor.insertText(run.text, run.format);
    return true;
}
