#pragma once

#include "support/Decimal.h"

#include <QMetaType>
#include <QTest>

Q_DECLARE_METATYPE(Decimal)

// A value written as in source code, with a decimal point: decimal("461.025").
inline Decimal decimal(const char *text)
{
    const std::optional<Decimal> value = Decimal::fromText(QString::fromLatin1(text), u".");
    Q_ASSERT(value);
    return value.value_or(Decimal());
}

// Lets QCOMPARE show the values it compared.
inline char *toString(const Decimal &value)
{
    return QTest::toString(QStringLiteral("%1e%2").arg(value.mantissa()).arg(value.exponent()));
}
