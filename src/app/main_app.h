#pragma once
#include <QStringList>

// The entry of both windows; gives the process's exit code.
int orvaneMain(int argc, char **argv);
