/*
 * Walks the HTML once, counting visible characters while stepping over tags, and cuts just before
 * the first one past the limit.
 */
#include "FxEchoLine.h"

QString FxCutEchoLine(const QString& html) {
    // Visible characters cannot outnumber raw ones, so a string this short needs no walk.
    if (html.size() <= kMaxEchoLineLength)
        return html;
    int visible = 0;
    int at = 0;
    const int size = html.size();
    while (at < size) {
        const QChar c = html.at(at);
        if (c == QLatin1Char('<')) {
            const int end = html.indexOf(QLatin1Char('>'), at);
            at = end < 0 ? size : end + 1;
            continue;
        }
        if (visible == kMaxEchoLineLength)
            return html.left(at) + QStringLiteral("&hellip;");
        int next = at + 1;
        if (c == QLatin1Char('&')) {
            // An entity is one visible character; a lone "&" is one too.
            const int end = html.indexOf(QLatin1Char(';'), at);
            // In "&amp;" the semicolon is 4 places on, so five raw characters count as one.
            if (end > at && end - at <= 10)
                next = end + 1;
        }
        ++visible;
        at = next;
    }
    return html;
}
