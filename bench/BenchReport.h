#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The benchmark's one table: each figure with its value, its goal and whether it met it.
class BenchReport
{
public:
    // A figure that meets its goal when value <= goal.
    void add(const QString &figure, double value, double goal, const QString &unit = QString());
    // A figure that could not be measured, with the reason.
    void addMissing(const QString &figure, double goal, const QString &why,
                    const QString &unit = QString());

    // A line printed under the table: the absolute times behind a ratio.
    void note(const QString &text) { m_notes.append(text); }

    void print() const;

private:
    struct Row
    {
        QString figure;
        QString value;
        QString goal;
        QString result;
    };
    QList<Row> m_rows;
    QStringList m_notes;
};

double median(QList<double> values);
