#include "diary/Form7.h"

Form7::Form7()
{
    setWindowTitle(QStringLiteral("日記表示"));
}
