#include "channels/ChannelPlan.h"
#include "support/uUtility.h"

#include <QLocale>

namespace {
// Kept as text: the pieces go into the table as written here. Only a locale whose decimal
// separator is not a point gets its own, or every cell would read as a different number there.
const char UsaStandardList[] = "461.0250,461.0250,461.0750,461.1000,461.150,462.1250,462.3750,"
                               "462.4000,464.5000,464.5500,464.6000,464.6250,464.6500,464.7000,"
                               "464.7250,464.7500";
} // namespace

void fillUsaStandard(ChannelTexts &texts)
{
    const QString delimiters = QStringLiteral(" ,;\t");
    const QString decimal = QLocale().decimalPoint();
    QString rest = QLatin1String(UsaStandardList);
    for (QString &text : texts)
        text = NextToken(rest, delimiters).replace(QLatin1Char('.'), decimal);
}
