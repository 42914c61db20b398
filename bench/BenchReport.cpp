#include "BenchReport.h"

#include <algorithm>
#include <cstdio>

namespace {
QString number(double value, const QString &unit)
{
    // Three significant decimals are enough to compare runs; ratios need the third decimal.
    const QString text = QString::number(value, 'f', qAbs(value) >= 100 ? 1 : 3);
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}
} // namespace

void BenchReport::add(const QString &figure, double value, double goal, const QString &unit)
{
    m_rows.append({figure, number(value, unit), QStringLiteral("<= ") + number(goal, unit),
                   value <= goal ? QStringLiteral("PASS") : QStringLiteral("MISS")});
}

void BenchReport::addMissing(const QString &figure, double goal, const QString &why,
                             const QString &unit)
{
    m_rows.append(
        {figure, why, QStringLiteral("<= ") + number(goal, unit), QStringLiteral("MISS")});
}

void BenchReport::print() const
{
    qsizetype widths[4] = {6, 5, 4, 6};
    for (const Row &row : m_rows) {
        widths[0] = std::max(widths[0], row.figure.size());
        widths[1] = std::max(widths[1], row.value.size());
        widths[2] = std::max(widths[2], row.goal.size());
    }
    const auto line = [&widths](const QString &a, const QString &b, const QString &c,
                                const QString &d) {
        const QString text = QStringLiteral("| %1 | %2 | %3 | %4 |")
                                 .arg(a.leftJustified(widths[0]), b.rightJustified(widths[1]),
                                      c.rightJustified(widths[2]), d.leftJustified(widths[3]));
        std::printf("%s\n", qPrintable(text));
    };
    line(QStringLiteral("figure"), QStringLiteral("value"), QStringLiteral("goal"),
         QStringLiteral("result"));
    line(QString(widths[0], QLatin1Char('-')), QString(widths[1] - 1, QLatin1Char('-')) + u':',
         QString(widths[2] - 1, QLatin1Char('-')) + u':', QString(widths[3], QLatin1Char('-')));
    for (const Row &row : m_rows)
        line(row.figure, row.value, row.goal, row.result);
    if (!m_notes.isEmpty())
        std::printf("\n");
    for (const QString &text : m_notes)
        std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}
