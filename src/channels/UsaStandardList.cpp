#include "channels/ChannelPlan.h"
#include "support/uUtility.h"

namespace {
// Kept as text: the pieces go into the table exactly as written here, whatever the locale.
const char UsaStandardList[] = "461.0250,461.0250,461.0750,461.1000,461.150,462.1250,462.3750,"
                               "462.4000,464.5000,464.5500,464.6000,464.6250,464.6500,464.7000,"
                               "464.7250,464.7500";
} // namespace

void fillUsaStandard(ChannelTexts &texts)
{
    const QString delimiters = QStringLiteral(" ,;\t");
    QString rest = QLatin1String(UsaStandardList);
    for (QString &text : texts)
        text = NextToken(rest, delimiters);
}
