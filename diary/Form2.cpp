#include "diary/Form2.h"

Form2::Form2()
{
    setWindowTitle(QStringLiteral("全日記一覧"));
    VSFlexGrid1 = new FlexGrid(this);
}
