#include "daytexts/Form71.h"

Form71::Form71()
{
    setWindowTitle(QStringLiteral("数秘術"));
    Label4 = new QLabel(this);
}
