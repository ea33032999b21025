#include "diary/Form5.h"

Form5::Form5()
{
    setWindowTitle(QStringLiteral("写真表示"));
}
