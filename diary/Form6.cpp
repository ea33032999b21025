#include "diary/Form6.h"

Form6::Form6()
{
    setWindowTitle(QStringLiteral("話題"));
}
