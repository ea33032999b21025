#include "maintenance/Form3.h"

Form3::Form3()
{
    setWindowTitle(QStringLiteral("各種設定"));
    Command10 = new QPushButton(this);
}
