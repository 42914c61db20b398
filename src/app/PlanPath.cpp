#include "PlanPath.h"

#include "support/Errors.h"
#include "support/IniText.h"

void requireStorablePlanPath(const QString &path)
{
    if (!IniText::isStorable(path))
        throw InputOutputError(QStringLiteral("The name of this file holds a line break, which "
                                              "the settings file cannot keep; rename the file "
                                              "to use it:\n")
                               + path);
}
