#include "Notes.h"

#include <cstdio>

void note(const QString &text)
{
    std::fprintf(stderr, "receiver-sim: %s\n", qPrintable(text));
    std::fflush(stderr);
}
