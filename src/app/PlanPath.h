#pragma once

#include <QString>

// A plan file's path is kept in the settings file (the last plan, the recent plans), where a
// value is one line: a path with a line break is refused, with InputOutputError, before the
// file is opened or saved.
void requireStorablePlanPath(const QString &path);
