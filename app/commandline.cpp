/*
 * Looks through the arguments after the program name; the first installer switch found decides.
 */
#include "commandline.h"

int CommandLine::init(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--install"))
            return 1;
        if (arguments[i] == QLatin1String("--uninstall"))
            return 2;
    }
    return 0;
}
