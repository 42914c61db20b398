#pragma once

#include <QString>

// "Ver: " followed by the executable's FileVersion; built on the first call, then cached.
QString GetVersionString();
