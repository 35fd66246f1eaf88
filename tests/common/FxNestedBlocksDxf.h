// A small DXF drawing of deeply nested blocks: block L<n> inserts ten L<n-1>, down to L0 with one
// line, and the entities hold one insert of the top block at the origin, so that a file of a few
// kilobytes stands for 10^n lines. Each level spreads its ten inserts along x or y in turn, so
// that the top insert shows as a grid of lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

inline QByteArray FxNestedBlocksDxf(int levels) {
    QStringList s = {"0", "SECTION", "2", "BLOCKS"};
    const auto block = [&s](const QString& name) {
        s << "0"
          << "BLOCK"
          << "8"
          << "0"
          << "2" << name << "70"
          << "0"
          << "10"
          << "0"
          << "20"
          << "0"
          << "30"
          << "0"
          << "3" << name;
    };
    const auto insert = [&s](const QString& name, double x, double y) {
        s << "0"
          << "INSERT"
          << "8"
          << "0"
          << "2" << name << "10" << QString::number(x, 'g', 17) << "20" << QString::number(y, 'g', 17) << "30"
          << "0";
    };
    block("L0");
    s << "0"
      << "LINE"
      << "8"
      << "0"
      << "10"
      << "0"
      << "20"
      << "0"
      << "30"
      << "0"
      << "11"
      << "1"
      << "21"
      << "1"
      << "31"
      << "0"
      << "0"
      << "ENDBLK"
      << "8"
      << "0";
    double size[2] = {1.0, 1.0};
    for (int level = 1; level <= levels; ++level) {
        block(QStringLiteral("L%1").arg(level));
        const int axis = level % 2;
        const double step = size[axis] * 1.25;
        for (int i = 0; i < 10; ++i)
            insert(QStringLiteral("L%1").arg(level - 1), axis == 0 ? i * step : 0.0,
                   axis == 1 ? i * step : 0.0);
        size[axis] += 9 * step;
        s << "0"
          << "ENDBLK"
          << "8"
          << "0";
    }
    s << "0"
      << "ENDSEC"
      << "0"
      << "SECTION"
      << "2"
      << "ENTITIES";
    insert(QStringLiteral("L%1").arg(levels), 0.0, 0.0);
    s << "0"
      << "ENDSEC"
      << "0"
      << "EOF";
    return (s.join('\n') + '\n').toUtf8();
}
