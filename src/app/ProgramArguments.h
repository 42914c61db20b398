#pragma once

#include <QString>
#include <QStringList>

// The plan file named on the command line (`QuorvelRadioFreq FILE`, as the file manager starts
// the program for a plan), as an absolute path in native form; empty when none is named.
QString planFileArgument(const QStringList &arguments);
